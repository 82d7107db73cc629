#pragma once

namespace Orvella {

// The pictures of the tool-bar buttons, each drawn by one entry of the
// pictures' table (buttonicons.cpp), which the build holds to one entry per
// picture. The numbers are the pictures' places in the old button image list
// (1..23), kept so either side can be found from the other.
enum class ButtonPicture {
    None, // not a picture: a command without a button
    Open,
    Save,
    Copy,
    Paste,
    Print,
    MakeThumbnail,
    ProcessFolder,
    Stop,
    Buttonizer,
    Frame,
    ColouredBorder,
    PatternedBorder,
    Sepia,
    FrameBrowser,
    ThumbnailSettings,
    OutputSettings,
    JpegSettings,
    ButtonizerSettings,
    PatternSettings,
    ColouredBorderSettings,
    SepiaSettings,
    Album,
    AlbumSettings,
    Count, // not a picture: one past the last; stays last
};

} // namespace Orvella
