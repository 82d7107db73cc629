#pragma once

#include <QDialog>
#include <QImage>

class QLabel;
class QPushButton;

namespace Orvella {

// The About box: a borderless white window of 400 x 248 pixels with the
// banner, the program's name, version and build, and "&OK". Modal, centred on
// the screen, with the main window's icon.
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QLabel *versionLabel() const { return m_version; }
    QLabel *buildLabel() const { return m_build; }
    QPushButton *okButton() const { return m_ok; }

    // The 400 x 120 picture across the top: a few framed photographs.
    static QImage banner();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_title;
    QLabel *m_version;
    QLabel *m_build;
    QPushButton *m_ok;
};

} // namespace Orvella
