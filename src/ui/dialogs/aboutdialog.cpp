/*
 * Paints a banner with three small pictures and shows it at the top of a frameless box of fixed
 * size, with the name and version over it and an OK button on a strip at the foot. The constructor
 * calls banner() once and places the widgets by hand in pixels, without a layout. The banner is
 * built in layers: each print or frame moves the painter to its own centre, draws shadow and
 * paper, then lets drawScene() fill the picture. Showing the box centres it on a screen and gives
 * OK the focus.
 */
#include "ui/dialogs/aboutdialog.h"

#include "ui/dialogs/dialoghelp.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>
#include <QScreen>

namespace Orvella {

namespace {

constexpr QSize boxSize(400, 248);
// The strip at the foot takes 44 of the 248 rows, so rows 120 to 203 stay plain white.
constexpr int bannerHeight = 120;
const QColor darkRed(128, 0, 0);
const QColor red(192, 0, 0);

QFont arial(qreal points, bool bold, bool italic = false)
{
    QFont font;
    // Arial where it is installed, else the look-alikes Linux has.
    font.setFamilies({ QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
        QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans") });
    // A fractional size is needed for the build number: 9.75 points are 13 pixels at 96 dots per
    // inch.
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QLabel *textLabel(QWidget *parent, const QString &text, const QFont &font, const QColor &colour)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    // Lets the banner show through around the letters, as the label lies on top of it.
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    return label;
}

// "major.minor" and the revision from the build's version.
std::pair<QString, QString> versionParts()
{
    // A version "2.5.17" gives "2.5" and "17". Missing parts fall back to the defaults, so "2"
    // gives "2.0" and "0".
    const QStringList parts = QStringLiteral(ORVELLA_VERSION).split(QLatin1Char('.'));
    const QString major = parts.value(0, QStringLiteral("1"));
    const QString minor = parts.value(1, QStringLiteral("0"));
    return { major + QLatin1Char('.') + minor, parts.value(2, QStringLiteral("0")) };
}

// The banner's three little photographs.
enum class Scene { Sunset, Mountains, SepiaTree };

void drawScene(QPainter &p, const QRectF &r, Scene scene)
{
    p.save();
    // The scenes draw past their edges on purpose, and this clip cuts them to the picture. It
    // turns with the painter, so tilted pictures are cut along their own sides.
    p.setClipRect(r);
    p.setPen(Qt::NoPen);
    const qreal horizon = r.top() + r.height() * 0.62;
    switch (scene) {
    case Scene::Sunset: {
        QLinearGradient sky(r.topLeft(), QPointF(r.left(), horizon));
        sky.setColorAt(0, QColor(86, 60, 130));
        sky.setColorAt(0.55, QColor(236, 110, 90));
        sky.setColorAt(1, QColor(255, 196, 110));
        p.fillRect(QRectF(r.left(), r.top(), r.width(), horizon - r.top()), sky);
        p.setBrush(QColor(255, 236, 160));
        // The sun is centred on the horizon and the sea is painted after it, which leaves the
        // upper half showing.
        p.drawEllipse(QPointF(r.center().x() + r.width() * 0.12, horizon), r.width() * 0.16,
            r.width() * 0.16);
        QLinearGradient sea(QPointF(r.left(), horizon), r.bottomLeft());
        sea.setColorAt(0, QColor(70, 70, 120));
        sea.setColorAt(1, QColor(30, 36, 70));
        p.fillRect(QRectF(r.left(), horizon, r.width(), r.bottom() - horizon), sea);
        p.setBrush(QColor(255, 210, 130, 170));
        // The sun's reflection is made of bars 4 units apart, each narrower than the one above:
        // 13, 10.5, 8 and 5.5 wide in a picture 50 wide. At a height of 38 the horizon lies 23.56
        // down, so the fourth bar starts at 38.56 and is clipped away.
        for (int i = 0; i < 4; ++i) {
            const qreal w = r.width() * (0.26 - i * 0.05);
            p.drawRect(
                QRectF(r.center().x() + r.width() * 0.12 - w / 2, horizon + 3 + i * 4, w, 1.6));
        }
        break;
    }
    case Scene::Mountains: {
        QLinearGradient sky(r.topLeft(), QPointF(r.left(), horizon));
        sky.setColorAt(0, QColor(80, 150, 215));
        sky.setColorAt(1, QColor(205, 230, 246));
        p.fillRect(r, sky);
        // The foot reaches 4 units below the horizon so that the meadow, painted last, covers it.
        // The top must lie above the horizon, because the snow divides by that height.
        const auto peak = [&](qreal x, qreal top, qreal half, const QColor &rock) {
            QPainterPath m;
            m.moveTo(x - half, horizon + 4);
            m.lineTo(x, top);
            m.lineTo(x + half, horizon + 4);
            m.closeSubpath();
            p.setBrush(rock);
            p.drawPath(m);
            QPainterPath snow;
            // Snow covers the top 30 percent, so its half width is 0.3 of the peak's: 21 gives
            // 6.3. The two points between the corners make the lower edge jagged.
            const qreal cap = (horizon - top) * 0.3;
            snow.moveTo(x, top);
            snow.lineTo(x + half * cap / (horizon - top), top + cap);
            snow.lineTo(x + half * cap / (horizon - top) * 0.2, top + cap * 0.8);
            snow.lineTo(x - half * cap / (horizon - top) * 0.4, top + cap);
            snow.lineTo(x - half * cap / (horizon - top), top + cap);
            snow.closeSubpath();
            p.setBrush(QColor(250, 252, 255));
            p.drawPath(snow);
        };
        peak(r.left() + r.width() * 0.3, r.top() + r.height() * 0.18, r.width() * 0.42,
            QColor(92, 106, 132));
        peak(r.left() + r.width() * 0.72, r.top() + r.height() * 0.3, r.width() * 0.36,
            QColor(112, 124, 150));
        QLinearGradient meadow(QPointF(r.left(), horizon), r.bottomLeft());
        meadow.setColorAt(0, QColor(120, 170, 70));
        meadow.setColorAt(1, QColor(60, 120, 50));
        p.fillRect(QRectF(r.left(), horizon, r.width(), r.bottom() - horizon + 1), meadow);
        break;
    }
    case Scene::SepiaTree: {
        QRadialGradient light(r.center(), r.width() * 0.75);
        light.setColorAt(0, QColor(226, 200, 160));
        light.setColorAt(1, QColor(150, 112, 72));
        p.fillRect(r, light);
        p.setBrush(QColor(118, 84, 50));
        // The centre lies below the picture, so just the top fifth of its height shows, as a low
        // hill.
        p.drawEllipse(QPointF(r.center().x(), r.bottom() + r.height() * 0.35), r.width() * 0.8,
            r.height() * 0.55);
        const QPointF foot(r.left() + r.width() * 0.56, r.top() + r.height() * 0.72);
        p.setBrush(QColor(80, 54, 32));
        p.drawRect(QRectF(foot.x() - 2, foot.y() - r.height() * 0.3, 4, r.height() * 0.32));
        p.setBrush(QColor(96, 68, 40));
        // Painted after the trunk to hide its upper end: at a height of 40 the trunk starts 16.8
        // down and the crown reaches 21.6.
        p.drawEllipse(
            QPointF(foot.x(), foot.y() - r.height() * 0.42), r.width() * 0.22, r.height() * 0.24);
        p.setBrush(QColor(110, 80, 48));
        p.drawEllipse(QPointF(foot.x() - r.width() * 0.1, foot.y() - r.height() * 0.35),
            r.width() * 0.14, r.height() * 0.16);
        break;
    }
    }
    p.restore();
}

// A soft shadow under a print: a few widening, fading rounded rectangles.
void drawShadow(QPainter &p, const QRectF &r)
{
    p.setPen(Qt::NoPen);
    // Each layer adds about 7 percent cover. The outer rim gets one layer and the middle all four,
    // about 25 percent, which makes the edge soft. Pen and brush are left changed, so callers set
    // their own afterwards.
    for (int i = 4; i >= 1; --i) {
        p.setBrush(QColor(60, 40, 20, 18));
        p.drawRoundedRect(r.translated(2.5, 3.5).adjusted(-i, -i, i, i), i + 1, i + 1);
    }
}

// A print with a white border, wider at the bottom.
void drawPrint(QPainter &p, QPointF centre, qreal angle, QSizeF picture, Scene scene)
{
    p.save();
    p.translate(centre);
    p.rotate(angle);
    // Placed about the origin, so the print turns around the picture's centre. A 50 by 38 picture
    // gets paper of 58 by 54, with 4 units at the top and sides and 12 at the bottom.
    const QRectF paper(-picture.width() / 2 - 4, -picture.height() / 2 - 4, picture.width() + 8,
        picture.height() + 16);
    drawShadow(p, paper);
    p.setBrush(QColor(253, 252, 248));
    p.setPen(QPen(QColor(210, 200, 185), 0.6));
    p.drawRect(paper);
    drawScene(
        p, QRectF(paper.left() + 4, paper.top() + 4, picture.width(), picture.height()), scene);
    p.restore();
}

// A photograph in a gilt frame with a light mat.
void drawFramed(QPainter &p, QPointF centre, qreal angle, QSizeF picture, Scene scene)
{
    p.save();
    p.translate(centre);
    p.rotate(angle);
    const qreal frame = 6;
    const qreal mat = 4;
    // Sized from the picture outwards: 32 by 40 gives 52 by 60. Taking off the frame and then the
    // mat below brings back exactly 32 by 40 for the scene.
    const QRectF outer(-picture.width() / 2 - frame - mat, -picture.height() / 2 - frame - mat,
        picture.width() + 2 * (frame + mat), picture.height() + 2 * (frame + mat));
    drawShadow(p, outer);
    QLinearGradient gilt(outer.topLeft(), outer.bottomRight());
    gilt.setColorAt(0, QColor(246, 218, 130));
    gilt.setColorAt(0.45, QColor(184, 134, 44));
    gilt.setColorAt(0.7, QColor(236, 196, 100));
    gilt.setColorAt(1, QColor(140, 96, 30));
    p.setPen(QPen(QColor(110, 74, 20), 0.8));
    p.setBrush(gilt);
    p.drawRect(outer);
    const QRectF inner = outer.adjusted(frame, frame, -frame, -frame);
    p.setPen(QPen(QColor(120, 84, 26), 0.8));
    p.setBrush(QColor(247, 240, 226));
    p.drawRect(inner);
    drawScene(p, inner.adjusted(mat, mat, -mat, -mat), scene);
    p.restore();
}

} // namespace

QImage frmAbout::banner()
{
    QImage image(boxSize.width(), bannerHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient ground(0, 0, 0, bannerHeight);
    ground.setColorAt(0, QColor(255, 251, 242));
    ground.setColorAt(1, QColor(240, 226, 200));
    // A new QImage holds undefined pixels, so this opaque fill has to cover the whole image before
    // anything else is drawn.
    p.fillRect(image.rect(), ground);
    // Warm light from the upper left, behind the name.
    QRadialGradient glow(QPointF(90, 40), 150);
    glow.setColorAt(0, QColor(255, 255, 255, 200));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(image.rect(), glow);

    // Clear of the name, the version and the build number.
    drawPrint(p, QPointF(200, 69), -8, QSizeF(50, 38), Scene::Sunset);
    // The three overlap, so their order decides which lies on top: the framed one comes last.
    drawPrint(p, QPointF(235, 55), 4, QSizeF(50, 38), Scene::Mountains);
    drawFramed(p, QPointF(265, 73), 8, QSizeF(32, 40), Scene::SepiaTree);

    // A thin dark red rule where the banner meets the white box.
    p.setPen(Qt::NoPen);
    p.setBrush(darkRed);
    p.drawRect(QRectF(0, bannerHeight - 1, boxSize.width(), 1));
    return image;
}

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setHelpPage(this, QStringLiteral("helpmenu.html#about-orvella"));
    setWindowTitle(tr("About Orvella"));
    setModal(true);
    setFixedSize(boxSize);
    if (parent)
        setWindowIcon(parent->window()->windowIcon());
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    // Made before the text labels, because later siblings stack above earlier ones; made after
    // them, it would hide the name and version.
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(QPixmap::fromImage(banner()));
    picture->setGeometry(0, 0, boxSize.width(), bannerHeight);

    const auto [version, revision] = versionParts();
    m_title = textLabel(this, QStringLiteral("Orvella"), arial(24, true, true), darkRed);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_title->move(32, 32);
    m_title->adjustSize();
    m_version = textLabel(this, version, arial(24, false), darkRed);
    m_version->setObjectName(QStringLiteral("lblVersion"));
    m_version->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A fixed width with centred text keeps versions of different lengths in the middle of columns
    // 296 to 370.
    m_version->setGeometry(296, 32, 75, m_version->sizeHint().height());
    m_build = textLabel(this, QStringLiteral("Build ") + revision, arial(9.75, true), red);
    m_build->setObjectName(QStringLiteral("lblBuild"));
    m_build->move(296, 104);
    m_build->adjustSize();

    // The button on a strip of the button face colour across the foot.
    auto *backdrop = new QWidget(this);
    backdrop->setObjectName(QStringLiteral("Picture1"));
    backdrop->setAutoFillBackground(true);
    backdrop->setBackgroundRole(QPalette::Button);
    QPalette face = QGuiApplication::palette();
    // Without a palette of its own the strip would inherit the dialog's white one; this gives it
    // and the button the application's colours.
    backdrop->setPalette(face);
    const int stripHeight = 44;
    backdrop->setGeometry(0, boxSize.height() - stripHeight, boxSize.width(), stripHeight);
    m_ok = new QPushButton(tr("&OK"), backdrop);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    const QSize button(std::max(88, m_ok->sizeHint().width()), m_ok->sizeHint().height());
    // Coordinates are relative to the strip. A button of 88 by 26 lands at 300, 9, which leaves 12
    // pixels on the right.
    m_ok->setGeometry(boxSize.width() - button.width() - 12, (stripHeight - button.height()) / 2,
        button.width(), button.height());
    // OK is also the cancel button: Escape closes the box as well.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

void frmAbout::showEvent(QShowEvent *event)
{
    // Centred on the screen the box opens on.
    const QScreen *screen
        = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->geometry();
        // The screen's own origin is added so that the box lands on the right monitor. On 1920 by
        // 1080 at 0, 0 it goes to 760, 416.
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    // Called after the move, since QDialog picks a position itself for a dialog that has not been
    // moved.
    QDialog::showEvent(event);
    m_ok->setFocus();
}

} // namespace Orvella
