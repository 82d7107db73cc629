#pragma once

#include <algorithm>

// The values each whole-number setting may take: what the settings dialogs
// offer, and what the effects hold a hand-edited settings file to. One table,
// so a dialog and the effect it sets can never disagree.
namespace Orvella {

struct SettingRange
{
    int minimum;
    int maximum;

    constexpr int held(int value) const { return std::clamp(value, minimum, maximum); }
};

namespace SettingRanges {

inline constexpr SettingRange ThumbSize { 1, 500 };
inline constexpr SettingRange JpegQuality { 1, 100 };
inline constexpr SettingRange BtnStrength { 0, 100 };
inline constexpr SettingRange BtnDepth { 0, 20 };
inline constexpr SettingRange BtnContrast { 0, 100 };
inline constexpr SettingRange PatDepth { 0, 20 };
inline constexpr SettingRange PatContrast { 0, 100 };
inline constexpr SettingRange BorderChannel { 0, 255 }; // BorderRed, BorderGreen, BorderBlue
inline constexpr SettingRange BorderWidth { 1, 20 };
inline constexpr SettingRange SepColorFade { 0, 100 };
inline constexpr SettingRange SepCenterFade { 0, 100 };
inline constexpr SettingRange HtmlPerRow { 1, 20 };
inline constexpr SettingRange HtmlColourChannel { 0, 255 }; // HtmlBackColor, HtmlTextColor

} // namespace SettingRanges

} // namespace Orvella
