/*
 * Tests the theme data model: the texts and order of its enumerations, palette lookup with its
 * fallback, the change from preset to custom theme, and the JSON form of themes and export
 * documents. The JSON tables start from the valid JSON of a preset, change one member through
 * setAt, read the result and compare it with the row. Reading is strict about which members exist
 * and what type they have, pulls numbers into range, and refuses overlong names. The export test
 * replaces the clock for its duration and must put it back.
 */
#include "platform/Clock.h"
#include "theme/AppTheme.h"
#include "theme/ThemeExportDocument.h"
#include "theme/ThemePresets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <functional>
#include "ThemeColors.h"

#include <gtest/gtest.h>

namespace {
// Sets a member at a dotted path inside a JSON object (an undefined value removes it).
void setAt(QJsonObject& object, QStringList path, const QJsonValue& value)
{
    // The path is passed by value, so each level can consume its own key without touching the
    // caller's list. It must hold at least one key, because takeFirst needs an element.
    const QString key = path.takeFirst();
    if (path.isEmpty()) {
        if (value.isUndefined())
            object.remove(key);
        else
            object.insert(key, value);
        return;
    }
    // toObject returns a copy, so the changed child has to be inserted again below or the edit
    // would be lost. A child that is missing or not an object starts out empty, which creates the
    // path on the way.
    QJsonObject child = object.value(key).toObject();
    setAt(child, path, value);
    object.insert(key, child);
}

std::optional<AppTheme> viaText(const QJsonObject& object, QString* error = nullptr)
{
    // Going through written text and parsing it again gives the reader what it would get from a
    // file, including numbers that have been printed as decimals.
    const QJsonDocument parsed = QJsonDocument::fromJson(QJsonDocument(object).toJson(QJsonDocument::Compact));
    return AppTheme::fromJson(parsed.object(), error);
}
} // namespace

TEST(ThemeModelCases, AllCasesInDeclarationOrderWithTheirTexts)
{
    // Stops the test on a wrong count, since the lines below index into the list and read its two
    // ends.
    ASSERT_EQ(allThemeRoles.size(), 19u);
    EXPECT_EQ(rawValue(allThemeRoles.front()), QStringLiteral("chatBackground"));
    EXPECT_EQ(rawValue(allThemeRoles[9]), QStringLiteral("accent"));
    EXPECT_EQ(rawValue(allThemeRoles.back()), QStringLiteral("chipFill"));
    for (ThemeRole role : allThemeRoles)
        EXPECT_EQ(themeRoleFromRaw(rawValue(role)), role);
    // Raw texts are matched with their exact case; the stored form is a lower-case accent.
    EXPECT_FALSE(themeRoleFromRaw(u"Accent").has_value());
    EXPECT_EQ(displayName(ThemeRole::accentOnAccent), QStringLiteral("On Accent"));
    EXPECT_EQ(displayName(ThemeRole::secondaryLabel), QStringLiteral("Secondary Text"));
    EXPECT_EQ(section(ThemeRole::accent), ThemeEditorSection::composer);
    EXPECT_EQ(section(ThemeRole::drawerAccent), ThemeEditorSection::drawer);

    // Every section lists at least one role, in section order.
    int lastSection = 0;
    for (ThemeRole role : allThemeRoles) {
        // Relies on the sections being numbered in display order. A role placed after one of a
        // later section makes the number drop and fails the comparison.
        const int current = static_cast<int>(section(role));
        EXPECT_GE(current, lastSection);
        lastSection = current;
    }
    EXPECT_EQ(lastSection, static_cast<int>(ThemeEditorSection::chrome));

    // The fixed counts here make a case that is added to a list, or lost from it, fail until this
    // test is changed too.
    ASSERT_EQ(allThemeEditorSections.size(), 6u);
    EXPECT_EQ(title(ThemeEditorSection::composer), QStringLiteral("Composer & Accent"));
    EXPECT_EQ(title(ThemeEditorSection::drawer), QStringLiteral("History Drawer"));
    ASSERT_EQ(allThemePresetIDs.size(), 5u);
    EXPECT_EQ(rawValue(ThemePresetID::quorspan), QStringLiteral("quorspan"));
    EXPECT_EQ(displayName(ThemePresetID::quorspan), QStringLiteral("Quorspan"));
    ASSERT_EQ(allChatBackgroundKinds.size(), 4u);
    ASSERT_EQ(allChatReadabilityModes.size(), 5u);
    EXPECT_EQ(rawValue(ChatReadabilityMode::lightScrim), QStringLiteral("lightScrim"));
}

TEST(ThemePaletteLookup, MissingRoleFallsBackToTheDefaultLightPalette)
{
    // The fallback is the default light palette even for dark palettes and for one without any
    // entries. Removing a key that is absent does nothing, so the empty palette can go through the
    // same steps.
    for (const ThemePalette& palette : {ThemePresets::midnight().dark, ThemePresets::quorspanDark(), ThemePalette()}) {
        ThemePalette lacking = palette;
        lacking.colors.remove(QStringLiteral("accent"));
        EXPECT_EQ(lacking[ThemeRole::accent], hex(u"DEA91E"));
    }
    // A key naming no role is kept but never read.
    ThemePalette odd({{ThemeRole::accent, hex(u"123456")}});
    // Inserted into the string-keyed map directly, because no ThemeRole could name this key.
    odd.colors.insert(QStringLiteral("glow"), hex(u"FF0000"));
    EXPECT_EQ(odd[ThemeRole::accent], hex(u"123456"));
    EXPECT_EQ(odd[ThemeRole::separator], ThemePresets::quorspanLight()[ThemeRole::separator]);
}

TEST(AppThemeSetColor, FirstChangeMakesTheThemeCustom)
{
    AppTheme theme = ThemePresets::midnight();
    // The last argument picks the dark palette, so the light accent checked below must still be
    // the preset's own.
    theme.setColor(hex(u"FF0000"), ThemeRole::accent, true);
    EXPECT_EQ(theme.dark[ThemeRole::accent], hex(u"FF0000"));
    EXPECT_EQ(theme.light[ThemeRole::accent], hex(u"5B8DEF"));
    EXPECT_EQ(theme.presetID, ThemePresetID::custom);
    EXPECT_EQ(theme.name, QStringLiteral("Custom"));

    theme.setColor(hex(u"00FF00"), ThemeRole::chipFill, false);
    EXPECT_EQ(theme.light[ThemeRole::chipFill], hex(u"00FF00"));
    EXPECT_EQ(theme.name, QStringLiteral("Custom"));

    // The name is replaced only when a theme stops being a preset. If setColor renamed on each
    // change, a name chosen afterwards would be lost at the next edit.
    theme.name = QStringLiteral("Mine");
    theme.setColor(hex(u"0000FF"), ThemeRole::chipFill, false);
    EXPECT_EQ(theme.name, QStringLiteral("Mine"));

    // The same colour again still marks a preset as custom.
    AppTheme paper = ThemePresets::paper();
    paper.setColor(paper.light[ThemeRole::accent], ThemeRole::accent, false);
    EXPECT_EQ(paper.presetID, ThemePresetID::custom);
}

TEST(AppThemeJson, EveryPresetAndAPictureBackgroundSurviveARoundTrip)
{
    std::vector<AppTheme> themes;
    for (ThemePresetID id : allThemePresetIDs)
        themes.push_back(ThemePresets::theme(id));
    AppTheme picture = ThemePresets::ocean();
    picture.background.kind = ChatBackgroundKind::image;
    picture.background.imageFileName = QStringLiteral("bg-1.jpg");
    // Scale and offsets lie inside the range that reading allows; otherwise they would be clamped
    // and the round trip would not compare equal.
    picture.background.imageTransform = {1.5, -0.25, 0.125};
    picture.background.readability = ChatReadabilityMode::darkScrim;
    // Put straight into the map, because setColor would turn the theme into a custom one. Values
    // such as 0.9 and 0.1 have no exact binary form, so the written text must carry enough digits
    // to restore the same double.
    picture.light.colors.insert(QStringLiteral("accent"), ThemeColor(0.9, 0.1, 0.5, 0.75));
    themes.push_back(picture);

    for (const AppTheme& theme : themes) {
        SCOPED_TRACE(theme.name.toStdString());
        QString error;
        const std::optional<AppTheme> decoded = viaText(theme.toJson(), &error);
        // Ends the test on failure, since the next check dereferences the result.
        ASSERT_TRUE(decoded.has_value()) << error.toStdString();
        EXPECT_EQ(*decoded, theme);
    }
}

TEST(AppThemeJson, DecodingIsStrict)
{
    struct Case {
        const char* name;
        QString path;
        QJsonValue value; // undefined: the member is removed
        bool decodes;
    };
    const QJsonValue removed(QJsonValue::Undefined);
    // Each row changes one member of an otherwise valid theme. Enumeration texts must match in
    // exact case, the version may be any whole number shown here but not 1.5, and a palette may
    // lack a role or carry an unknown one. Only the picture's file name may be null or absent.
    const Case cases[] = {
        {"no background", "background", removed, false},
        {"no picture file name", "background.imageFileName", removed, true},
        {"null picture file name", "background.imageFileName", QJsonValue::Null, true},
        {"picture file name not a text", "background.imageFileName", 3, false},
        {"preset id as stored", "presetID", "midnight", true},
        {"preset id in another case", "presetID", "Quorspan", false},
        {"unknown background kind", "background.kind", "photo", false},
        {"unknown readability", "background.readability", "Automatic", false},
        {"no readability", "background.readability", removed, false},
        {"no image transform", "background.imageTransform", removed, false},
        {"transform lacks an offset", "background.imageTransform.offsetY", removed, false},
        {"gradient colour lacks opacity", "background.gradientEnd.a", removed, false},
        {"version as text", "version", "1", false},
        {"fractional version", "version", 1.5, false},
        {"other integral version", "version", 7, true},
        {"no name", "name", removed, false},
        {"name not a text", "name", 5, false},
        {"no dark palette", "dark", removed, false},
        {"palette without colors", "light.colors", removed, false},
        {"palette colour as text", "light.colors.accent", "#FF0000", false},
        {"palette colour lacks a channel", "dark.colors.accent.g", removed, false},
        {"extra palette member", "light.colors.glow", ThemeColor(1, 0, 0, 1).toJson(), true},
        {"palette lacking a role", "light.colors.accent", removed, true},
    };
    const QJsonObject base = ThemePresets::ocean().toJson();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row edits its own copy, so a broken member does not carry over into the next row.
        QJsonObject object = base;
        setAt(object, c.path.split(u'.'), c.value);
        QString error;
        const std::optional<AppTheme> decoded = viaText(object, &error);
        EXPECT_EQ(decoded.has_value(), c.decodes) << error.toStdString();
        if (!c.decodes) {
            EXPECT_FALSE(error.isEmpty());
        }
        // A null name reads as no name, and having no name is written by leaving the member out,
        // so this row cannot match the object it was read from. Removed members are undefined
        // rather than null and therefore take the other branch.
        if (decoded && c.value.isNull()) {
            EXPECT_FALSE(decoded->background.imageFileName.has_value());
        } else if (decoded) { // written back unchanged, unknown members included
            EXPECT_EQ(decoded->toJson(), object);
        }
    }
    // A root that is not an object is refused, and the error argument may be left out.
    EXPECT_FALSE(AppTheme::fromJson(QJsonArray{}).has_value());
}

// What a file may put into the window is bounded as it is read: a name a person would type, and
// colours and placements the editors could have made.
TEST(AppThemeJson, ReadingBoundsEveryField)
{
    // Three emoji of two UTF-16 units each, held together by two joiners, make 8 units that count
    // as one character.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    // One character with marks stacked on it: each mark is drawn over the one before.
    const auto marked = [](int marks) { return QStringLiteral("e") + QString(marks, QChar(0x0301)); };
    const QString decomposed = QStringLiteral("e\u0301");
    const QString tooManyCharacters = QStringLiteral("the theme\u2019s name is longer than 200 characters");
    const QString tooManyUnits = QStringLiteral("the theme\u2019s name is longer than 800 UTF-16 code units");
    struct Case {
        const char* name;
        QString path;
        QJsonValue value;
        std::optional<QJsonValue> readAs; // none: the theme is refused
        QString refusal = {};
    };
    // Names have two limits that catch different texts. The family repeated 100 times is 800 units
    // and passes, but 150 times is 1200 units and fails although it is only 150 characters. The
    // name of two million letters breaks both limits and must report the character one. Numbers
    // are clamped instead of refused: channels to 0 to 1, the scale to 0.8 to 2.4 and offsets to
    // -1 to 1.
    const Case cases[] = {
        {"a name of 200 characters", "name", QString(200, u'n'), QString(200, u'n')},
        {"a name of 201 characters", "name", QString(201, u'n'), std::nullopt, tooManyCharacters},
        {"200 characters of two units each", "name", decomposed.repeated(200), decomposed.repeated(200)},
        {"100 characters of eight units each", "name", family.repeated(100), family.repeated(100)},
        {"a name of two million characters", "name", QString(2'000'000, u'n'), std::nullopt, tooManyCharacters},
        {"one character carrying 799 marks", "name", marked(799), marked(799)},
        {"one character carrying 3,199 marks", "name", marked(3199), std::nullopt, tooManyUnits},
        {"150 characters of eight units each", "name", family.repeated(150), std::nullopt, tooManyUnits},
        {"a channel above 1", "light.colors.accent.r", 3.5, 1.0},
        {"a channel below 0", "dark.colors.accent.g", -2, 0.0},
        {"an opacity above 1", "background.solid.a", 1e300, 1.0},
        {"a zoom the editor never makes", "background.imageTransform.scale", 1e9, 2.4},
        {"a zoom below the editor's", "background.imageTransform.scale", 0, 0.8},
        {"an offset past the edge", "background.imageTransform.offsetX", -40, -1.0},
        {"an offset within reach", "background.imageTransform.offsetY", 0.5, 0.5},
    };
    const QJsonObject base = ThemePresets::ocean().toJson();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QJsonObject object = base;
        setAt(object, c.path.split(u'.'), c.value);
        QString error;
        const std::optional<AppTheme> decoded = AppTheme::fromJson(object, &error);
        // Both sides must agree on whether the theme is accepted, because the lines below
        // dereference either one without asking again.
        ASSERT_EQ(decoded.has_value(), c.readAs.has_value()) << error.toStdString();
        if (!decoded) {
            EXPECT_EQ(error, c.refusal);
            continue;
        }
        // The expected JSON is the edited input with just that member set to its bounded value, so
        // comparing the whole object also shows that no other field moved.
        QJsonObject expected = object;
        setAt(expected, c.path.split(u'.'), *c.readAs);
        EXPECT_EQ(decoded->toJson(), expected);
    }
}

TEST(ThemeExportDocumentTest, PicturesStayBehindAndTheDocumentRoundTrips)
{
    // A fixed UTC moment makes the export date predictable. The clock has to be installed before
    // the document is constructed, because that is when the date is taken.
    ManualClock clock(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC));
    Clock::install(&clock);

    AppTheme picture = ThemePresets::ocean();
    picture.background.kind = ChatBackgroundKind::image;
    picture.background.imageFileName = QStringLiteral("bg-1.jpg");
    // Every part differs from the identity transform, so the later check proves a reset and not a
    // value that was neutral from the start.
    picture.background.imageTransform = {2, 0.3, -0.4};
    picture.background.readability = ChatReadabilityMode::dim;
    const ThemeExportDocument document(picture, ThemeMode::dark);

    EXPECT_EQ(document.version, 1);
    EXPECT_EQ(document.appearanceMode, QStringLiteral("dark"));
    EXPECT_EQ(document.exportedAt, clock.now());
    EXPECT_EQ(document.notes,
              QStringLiteral("Background photos are not included in v1 export. Re-add images after import."));
    // Only what depends on the picture is dropped: the kind falls back to solid, the file name
    // goes and the transform is reset. Colours and the readability mode are carried over.
    const ChatBackgroundConfig& exported = document.theme.background;
    EXPECT_EQ(exported.kind, ChatBackgroundKind::solid);
    EXPECT_FALSE(exported.imageFileName.has_value());
    EXPECT_EQ(exported.imageTransform, ThemeImageTransform::identity());
    EXPECT_EQ(exported.solid, picture.background.solid);
    EXPECT_EQ(exported.gradientStart, picture.background.gradientStart);
    EXPECT_EQ(exported.readability, ChatReadabilityMode::dim);

    // A gradient is exported as it is.
    EXPECT_EQ(ThemeExportDocument(ThemePresets::ocean(), ThemeMode::system).theme, ThemePresets::ocean());

    const QJsonObject json = document.toJson();
    // The date is written in UTC with a Z and whole seconds; the cases below show that the zone is
    // required when reading.
    EXPECT_EQ(json.value("exportedAt").toString(), QStringLiteral("2026-03-04T05:06:07Z"));
    const QJsonDocument parsed = QJsonDocument::fromJson(QJsonDocument(json).toJson());
    EXPECT_EQ(ThemeExportDocument::fromJson(parsed.object()), document);

    // A date without a zone names no single moment; other members are required as usual.
    for (const auto& [key, value] : {std::pair<QString, QJsonValue>{"exportedAt", "2026-03-04T05:06:07"},
                                     {"exportedAt", "yesterday"}, {"notes", QJsonValue::Undefined},
                                     {"appearanceMode", 2}}) {
        // Each case breaks a fresh copy of the valid JSON. The keys are top-level, so the path has
        // one element, and the undefined value makes setAt remove the notes.
        QJsonObject broken = json;
        setAt(broken, {key}, value);
        EXPECT_FALSE(ThemeExportDocument::fromJson(broken).has_value()) << key.toStdString();
    }
    // The mode text is kept as written; whether it names a mode is the importer's question.
    QJsonObject otherMode = json;
    otherMode.insert("appearanceMode", "sepia");
    EXPECT_EQ(ThemeExportDocument::fromJson(otherMode)->appearanceMode, QStringLiteral("sepia"));

    // The installed clock is a local variable, so the pointer must be cleared before it goes out
    // of scope. This test uses EXPECT throughout, since a failing ASSERT would return early and
    // skip this line.
    Clock::install(nullptr);
}
