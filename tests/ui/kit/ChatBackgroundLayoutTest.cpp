/*
 * Checks how a chat background setting turns into what is drawn: the fill, the readability
 * overlay, the rectangle a photo takes and the extra veil that keeps text legible. The earlier
 * tests go through combinations of settings and compare each answer with values written out here.
 * The last one checks a property instead: it builds every preset's theme in both schemes, asks for
 * the drawn colours and the veil, blends them itself and measures the contrast. The two calls it
 * combines must receive the same background, scheme and flags, or the veil would be judged against
 * colours it was not computed for. The tests share no state.
 */
#include "KitTestColors.h"
#include "theme/ContrastEngine.h"
#include "theme/ResolvedTheme.h"
#include "theme/ThemePresets.h"
#include "ui/kit/ChatBackgroundLayout.h"
#include "ui/kit/OpacityFactor.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

using KitTest::expectColor;

namespace {
// The colours differ per field and two of them are translucent, so a fill that takes the wrong
// field or drops the alpha does not match.
ChatBackgroundConfig config(ChatBackgroundKind kind, ChatReadabilityMode readability = ChatReadabilityMode::automatic)
{
    ChatBackgroundConfig value;
    value.kind = kind;
    value.solid = ThemeColor(0.3, 0.5, 0.7, 0.8);
    value.gradientStart = ThemeColor(1, 0, 0, 1);
    value.gradientEnd = ThemeColor(0, 0, 1, 0.5);
    value.readability = readability;
    return value;
}
}

TEST(ChatBackgroundLayout, FillLayerByKindPhotoAndIncludeImage)
{
    for (bool includeImage : {false, true}) {
        for (bool hasImage : {false, true}) {
            const std::string where = "include " + std::to_string(includeImage) + " has " + std::to_string(hasImage);
            // No background means no fill, whatever the two photo flags say.
            EXPECT_EQ(ChatBackgroundLayout::fillLayer(config(ChatBackgroundKind::none), includeImage, hasImage).kind,
                      ChatFillLayer::Kind::nothing)
                << where;

            const ChatFillLayer solid = ChatBackgroundLayout::fillLayer(config(ChatBackgroundKind::solid), includeImage, hasImage);
            EXPECT_EQ(solid.kind, ChatFillLayer::Kind::color) << where;
            expectColor(solid.color, ThemeColor(0.3, 0.5, 0.7, 0.8), where);

            const ChatFillLayer gradient =
                ChatBackgroundLayout::fillLayer(config(ChatBackgroundKind::gradient), includeImage, hasImage);
            EXPECT_EQ(gradient.kind, ChatFillLayer::Kind::gradient) << where;
            EXPECT_EQ(gradient.gradientStart, ThemeColor(1, 0, 0, 1)) << where;
            EXPECT_EQ(gradient.gradientEnd, ThemeColor(0, 0, 1, 0.5)) << where;

            const ChatFillLayer image = ChatBackgroundLayout::fillLayer(config(ChatBackgroundKind::image), includeImage, hasImage);
            // A photo layer needs both flags. Otherwise the image kind falls back to its solid
            // colour at 0.35 of that colour's own alpha: 0.8 * 0.35 = 0.28.
            if (includeImage && hasImage) {
                EXPECT_EQ(image.kind, ChatFillLayer::Kind::photo) << where;
            } else {
                EXPECT_EQ(image.kind, ChatFillLayer::Kind::color) << where;
                expectColor(image.color, ThemeColor(0.3, 0.5, 0.7, 0.8 * 0.35), where);
            }
        }
    }
}

TEST(ChatBackgroundLayout, OverlayForEveryReadabilityKindSchemeAndTransparency)
{
    using Mode = ChatReadabilityMode;
    const ThemeColor white(1, 1, 1, 1);
    const ThemeColor black(0, 0, 0, 1);
    // Walks every mode, kind, scheme and transparency setting. The expected mode is worked out
    // first, and the expected overlay then follows from that mode, the scheme and `rt` alone.
    for (Mode mode : allChatReadabilityModes) {
        for (ChatBackgroundKind kind : allChatBackgroundKinds) {
            for (bool dark : {false, true}) {
                for (bool rt : {false, true}) {
                    const std::string where = rawValue(mode).toStdString() + " " + rawValue(kind).toStdString()
                                              + (dark ? " dark" : " light") + (rt ? " rt" : "");
                    const ChatBackgroundConfig value = config(kind, mode);

                    // Automatic depends on the kind only: a photo kind without its picture still scrims.
                    Mode resolved = mode;
                    // Read the chain as: any kind but image gives off; an image gives the dark
                    // scrim in the dark scheme and the light scrim in the light one. An explicit
                    // mode passes through unchanged.
                    if (mode == Mode::automatic)
                        resolved = kind != ChatBackgroundKind::image ? Mode::off : dark ? Mode::darkScrim : Mode::lightScrim;
                    EXPECT_EQ(ChatBackgroundLayout::resolvedReadability(value, dark), resolved) << where;

                    const ChatOverlay overlay = ChatBackgroundLayout::readabilityOverlay(value, dark, rt);
                    // Dim has two shapes. In the light scheme it equals the light scrim, a white
                    // gradient; in the dark scheme it is the flat black layer checked further
                    // down.
                    if (resolved == Mode::lightScrim || (resolved == Mode::dim && !dark)) {
                        EXPECT_EQ(overlay.kind, ChatOverlay::Kind::verticalGradient) << where;
                        EXPECT_EQ(overlay.color, white) << where;
                        // `rt` raises all three opacities, for example the middle one from 0.70 to
                        // 0.86. The middle value is the lowest in both sets, so the veil is
                        // thinnest there.
                        EXPECT_EQ(overlay.opacities, rt ? (std::array{0.90, 0.86, 0.92}) : (std::array{0.78, 0.70, 0.84}))
                            << where;
                    } else if (resolved == Mode::darkScrim) {
                        EXPECT_EQ(overlay.kind, ChatOverlay::Kind::verticalGradient) << where;
                        EXPECT_EQ(overlay.color, black) << where;
                        EXPECT_EQ(overlay.opacities, rt ? (std::array{0.62, 0.52, 0.68}) : (std::array{0.46, 0.36, 0.55}))
                            << where;
                    } else if (resolved == Mode::dim) {
                        EXPECT_EQ(overlay.kind, ChatOverlay::Kind::flat) << where;
                        EXPECT_EQ(overlay.color, black) << where;
                        // A flat overlay has one strength, kept in the first slot, so the other
                        // slots are not compared.
                        EXPECT_EQ(overlay.opacities[0], rt ? 0.48 : 0.32) << where;
                    } else {
                        EXPECT_EQ(overlay.kind, ChatOverlay::Kind::nothing) << where;
                    }
                }
            }
        }
    }
}

TEST(ChatBackgroundLayout, LightOverrideInADarkWindowChoosesTheLightOverlays)
{
    // The view passes the override's scheme, not the window's.
    const bool overrideDark = false;
    // Automatic on an image must resolve to the light scrim here, so its colour is white; black
    // would mean the dark scheme had been used.
    EXPECT_EQ(ChatBackgroundLayout::readabilityOverlay(config(ChatBackgroundKind::image), overrideDark, false).color,
              ThemeColor(1, 1, 1, 1));
    const ChatOverlay dim =
        ChatBackgroundLayout::readabilityOverlay(config(ChatBackgroundKind::image, ChatReadabilityMode::dim), overrideDark, false);
    EXPECT_EQ(dim.kind, ChatOverlay::Kind::verticalGradient);
    EXPECT_EQ(dim.color, ThemeColor(1, 1, 1, 1));
}

TEST(ChatBackgroundLayout, PhotoPlacement)
{
    const QSizeF area(1600, 900);   // 16:9
    // Covering takes the larger of the two ratios: 1600 / 400 = 4 against 900 / 300 = 3, so the
    // picture grows by 4. The extra height is split evenly, which puts the top at (900 - 1200) / 2
    // = -150.
    const QSizeF picture(400, 300); // 4:3, covers by width: 1600 x 1200
    const QRectF whole(0, 0, 1600, 900);
    struct Case {
        const char* name;
        QSizeF picture;
        ThemeImageTransform transform;
        // `frame` is the whole scaled picture, which may reach outside the area; `visible` is the
        // part of it inside the area. Both are nullopt where no photo is placed.
        std::optional<QRectF> frame;
        std::optional<QRectF> visible;
    };
    // Offsets count in 35 % of the area, not of the picture: offset 1, 1 adds 560 and 315, so the
    // frame starts at 560 and -150 + 315 = 165, leaving 1040 x 735 in view. Scale works on the
    // covering size about the centre: 0.8 gives 1280 x 960 for the 4:3 picture, with its top at
    // (900 - 960) / 2 = -30. The 400 x 100 picture grows by 900 / 100 = 9 to 3600 wide and starts
    // at -1000.
    const Case cases[] = {
        {"identity covers, centred, cut top and bottom", picture, {1, 0, 0}, QRectF(0, -150, 1600, 1200), whole},
        {"offset 1, 1 moves 35 % right and down", picture, {1, 1, 1}, QRectF(560, 165, 1600, 1200),
         QRectF(560, 165, 1040, 735)},
        {"offset -1, 0 moves left", picture, {1, -1, 0}, QRectF(-560, -150, 1600, 1200), QRectF(0, 0, 1040, 900)},
        {"scale 0.8 of a 16:9 picture leaves a border on every side", QSizeF(320, 180), {0.8, 0, 0},
         QRectF(160, 90, 1280, 720), QRectF(160, 90, 1280, 720)},
        {"scale 0.8 of the 4:3 picture still overflows vertically", picture, {0.8, 0, 0}, QRectF(160, -30, 1280, 960),
         QRectF(160, 0, 1280, 900)},
        {"a picture wider than the area covers by height", QSizeF(400, 100), {1, 0, 0}, QRectF(-1000, 0, 3600, 900),
         whole},
        {"scale 0 draws no photo", picture, {0, 0, 0}, std::nullopt, std::nullopt},
        {"negative scale draws no photo", picture, {-1, 0, 0}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto placement = ChatBackgroundLayout::photoPlacement(area, c.picture, c.transform);
        // This has to be an ASSERT: the lines below dereference both optionals, and only this
        // check ensures that the expected one is filled whenever the placement is.
        ASSERT_EQ(placement.has_value(), c.frame.has_value()) << c.name;
        if (!placement)
            continue;
        // QRectF's == compares approximately, so rounding in products such as 0.35 * 1600 does not
        // matter.
        EXPECT_EQ(placement->frame, *c.frame) << c.name;
        EXPECT_EQ(placement->visible, *c.visible) << c.name;
    }

    // An empty area or picture places nothing.
    EXPECT_FALSE(ChatBackgroundLayout::photoPlacement(QSizeF(0, 900), picture, {}));
    // A default QSizeF is -1 x -1, so this covers an invalid size as well as an empty one.
    EXPECT_FALSE(ChatBackgroundLayout::photoPlacement(area, QSizeF(), {}));
}

// Whatever background the editor allows (the default gradient, a preset's, a solid of any
// lightness, a photo kind without its photo), under whatever readability mode is stored, the
// scheme's texts read over it as well as on the plain chat background colour, up to 4.5:1: in
// the dark scheme over the default light gradient too. The veil is laid only where needed, so
// the plain background and a light gradient under dark text stay as the user chose them.
TEST(ChatBackgroundLayout, TextsReadOnEveryBackgroundAsDrawn)
{
    const ThemeColor white = ThemeColor::fromHex(u"FFFFFF", 1);
    const ThemeColor black = ThemeColor::fromHex(u"000000", 1);
    // A mid grey is a hard case for either text colour: by the WCAG formula white on it reaches
    // about 4.48:1, just under 4.5, and black about 4.69:1.
    const ThemeColor grey = ThemeColor::fromHex(u"777777", 1);
    // Only the kind is changed, so the gradient keeps the config's own default colours and the
    // test follows them if they change.
    const ChatBackgroundConfig defaultGradient = [] {
        ChatBackgroundConfig value = ChatBackgroundConfig::none();
        value.kind = ChatBackgroundKind::gradient;
        return value;
    }();
    // Takes the kind as well, because the image kind also uses `solid`: it is the colour shown
    // when the picture is missing.
    const auto solid = [](ChatBackgroundKind kind, ThemeColor colour) {
        ChatBackgroundConfig value = ChatBackgroundConfig::none();
        value.kind = kind;
        value.solid = colour;
        return value;
    };
    std::vector<std::pair<std::string, ChatBackgroundConfig>> backgrounds = {
        {"default gradient", defaultGradient},
        {"ocean gradient", ThemePresets::ocean().background},
        {"white", solid(ChatBackgroundKind::solid, white)},
        {"black", solid(ChatBackgroundKind::solid, black)},
        {"grey", solid(ChatBackgroundKind::solid, grey)},
        {"photo kind without its photo", solid(ChatBackgroundKind::image, black)},
    };
    for (const ThemePresetID preset : allThemePresetIDs) {
        for (const bool dark : {false, true}) {
            const ResolvedTheme theme = ResolvedTheme::build(ThemePresets::theme(preset), dark, false, false);
            // Each entry pairs a text colour with what lies directly behind it. The secondary
            // label has no bubble, so its backing is clear and it is measured against the
            // background itself.
            const std::array texts{ChatText{theme.assistantBubbleForeground, theme.assistantBubbleBackground},
                                   ChatText{theme.userBubbleForeground, theme.userBubbleBackground},
                                   ChatText{theme.secondaryLabel, clearColour()}};
            // Copied, not referenced, because the mode loop overwrites `readability`; the list
            // stays as built for the next theme.
            for (auto [name, background] : backgrounds) {
                for (const ChatReadabilityMode mode : allChatReadabilityModes) {
                    background.readability = mode;
                    const std::string where = rawValue(preset).toStdString() + (dark ? " dark, " : " light, ") + name
                                              + ", " + rawValue(mode).toStdString();
                    // The flags after the background say that images are included but no picture
                    // is present, so the image kind is tested with its fallback colour.
                    const ChatOverlay floor = ChatBackgroundLayout::readabilityFloor(
                        background, true, false, dark, false, theme.chatBackground, texts);
                    // Blended over white so that the reference is opaque even if a theme's chat
                    // background is translucent.
                    const ThemeColor plain = theme.chatBackground.blended(white);
                    // A background can yield several colours, as a gradient does, and the text has
                    // to read on each of them under the same single veil.
                    for (const ThemeColor drawn :
                         ChatBackgroundLayout::drawnColours(background, true, false, dark, false, theme.chatBackground)) {
                        // The veil is applied as a flat layer, its colour at the strength in the
                        // first slot, laid over the drawn colour.
                        const ThemeColor shown = floor.kind == ChatOverlay::Kind::nothing
                                                     ? drawn
                                                     : withOpacityFactor(floor.color, floor.opacities[0]).blended(drawn);
                        for (const ChatText& text : texts) {
                            // The veil has to preserve legibility, not improve on the theme. A
                            // text with 12:1 on the plain background must keep 4.5:1, while one
                            // that has only 3.9:1 there must keep 3.9:1.
                            const double wanted = std::min(
                                4.5, ContrastEngine::evaluate(text.foreground, text.backing.blended(plain)).ratio);
                            // The backing is blended over the veiled colour first, so a
                            // translucent bubble lets the background affect the result. The 1e-6
                            // absorbs rounding where both sides come out equal.
                            EXPECT_GE(ContrastEngine::evaluate(text.foreground, text.backing.blended(shown)).ratio,
                                      wanted - 1e-6)
                                << where << ": " << text.foreground.hexString().toStdString();
                        }
                    }
                }
            }
            // Without a background the text already sits on the colour it is measured against, so
            // no preset may get a veil in either scheme.
            const ChatOverlay none = ChatBackgroundLayout::readabilityFloor(ChatBackgroundConfig::none(), true, false,
                                                                            dark, false, theme.chatBackground, texts);
            EXPECT_EQ(none.kind, ChatOverlay::Kind::nothing) << rawValue(preset).toStdString();
        }
    }
    // Dark text on the default light gradient needs no veil; the photo's scrim is its setting's.
    const ResolvedTheme light = ResolvedTheme::build(ThemePresets::theme(ThemePresetID::quorspan), false, false, false);
    const std::array lightTexts{ChatText{light.assistantBubbleForeground, light.assistantBubbleBackground}};
    EXPECT_EQ(ChatBackgroundLayout::readabilityFloor(defaultGradient, true, false, false, false, light.chatBackground,
                                                     lightTexts)
                  .kind,
              ChatOverlay::Kind::nothing);
    // Here the picture is present. The floor then adds nothing, even with the light theme's texts
    // and the dark flag set.
    EXPECT_EQ(ChatBackgroundLayout::readabilityFloor(solid(ChatBackgroundKind::image, white), true, true, true, false,
                                                     light.chatBackground, lightTexts)
                  .kind,
              ChatOverlay::Kind::nothing);
}
