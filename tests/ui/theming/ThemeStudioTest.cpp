/*
 * Tests the theme studio's view model together with the fixture's theme manager and files in its
 * temporary folder. The studio edits a draft held by the manager: each role has a row whose edits
 * go to the light or dark palette of that draft, and draft changes come back to refresh the rows,
 * the preset checkmark and the sample. The applied theme stays as it was until apply() or a
 * successful import. open() has to come before any edit, because it begins the draft or joins one
 * already open.
 */
#include "AppearanceFixture.h"

#include "ui/theming/ThemeColorEditorRowModel.h"
#include "ui/theming/ThemeStudioViewModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using StudioTest = AppearanceTest;

namespace {
// The same colour as the text #CC0000 that the tests type into rows, so a committed edit can be
// compared with it directly.
const ThemeColor red = ThemeColor::fromHex(u"CC0000", 1);

// A file that cannot be opened gives empty bytes, so the comparison in the test fails instead of
// the read.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}

TEST_F(StudioTest, OpensOnLightAndKeepsAnOpenDraft)
{
    makeManager();
    manager->beginEditing();
    // The last argument picks the dark palette. The studio opens on light, so this edit is not on
    // the visible side and has to be looked up in the draft.
    manager->setColor(red, ThemeRole::accent, true);
    ThemeStudioViewModel studio(manager.get());
    studio.open();
    EXPECT_FALSE(studio.editDarkSide());
    EXPECT_EQ(manager->draftTheme()->dark[ThemeRole::accent], red);

    ThemeStudioViewModel fresh(manager.get());
    // With the draft gone, open() must begin a new one, and the rows then show the applied theme's
    // light colours.
    manager->cancelEditing();
    fresh.open();
    EXPECT_TRUE(manager->isEditing());
    EXPECT_EQ(fresh.editor(ThemeRole::accent)->color(), manager->appliedTheme().light[ThemeRole::accent]);
}

TEST_F(StudioTest, DarkSwitchesTheRowsAndTheEditedPalette)
{
    makeManager();
    ThemeStudioViewModel studio(manager.get());
    studio.open();
    studio.setEditDarkSide(true);
    // A copy taken before the edits. It gives the expected dark rows and later proves that the
    // light palette was not touched.
    const AppTheme applied = manager->appliedTheme();
    for (const ThemeRole role : allThemeRoles)
        EXPECT_EQ(studio.editor(role)->color(), applied.dark[role]) << rawValue(role).toStdString();

    studio.editor(ThemeRole::codeForeground)->commitHex(QStringLiteral("#CC0000"));
    EXPECT_EQ(manager->draftTheme()->dark[ThemeRole::codeForeground], red);
    EXPECT_EQ(manager->draftTheme()->light[ThemeRole::codeForeground], applied.light[ThemeRole::codeForeground]);
    EXPECT_EQ(studio.editor(ThemeRole::codeForeground)->color(), red);

    // The recommendation takes its own callback from the row, so this checks that the studio
    // stores it on the edited side as well.
    studio.editor(ThemeRole::codeForeground)->useRecommended();
    EXPECT_NE(manager->draftTheme()->dark[ThemeRole::codeForeground], red);
}

TEST_F(StudioTest, MeasuresEachRoleAgainstItsBackground)
{
    ThemePalette palette;
    // The red channel differs for each role, so measuring against the wrong background can never
    // pass by chance.
    for (std::size_t i = 0; i < themeRoleCount; ++i)
        palette.colors.insert(rawValue(allThemeRoles[i]), ThemeColor(double(i) / 20, 0.5, 0.5, 1));
    // Captures the palette by reference, so the alpha changes further down are seen by the same
    // lambda.
    const auto against = [&](ThemeRole role) { return ThemeStudioViewModel::contrastBackground(role, palette); };
    const std::pair<ThemeRole, ThemeRole> pairs[] = {
        {ThemeRole::toolbarForeground, ThemeRole::toolbarBackground},
        {ThemeRole::userBubbleForeground, ThemeRole::userBubbleBackground},
        {ThemeRole::assistantBubbleForeground, ThemeRole::assistantBubbleBackground},
        {ThemeRole::composerForeground, ThemeRole::composerBackground},
        {ThemeRole::accentOnAccent, ThemeRole::accent},
        {ThemeRole::codeForeground, ThemeRole::codeBackground},
        {ThemeRole::drawerForeground, ThemeRole::drawerBackground},
    };
    int badges = 0;
    for (const ThemeRole role : allThemeRoles) {
        SCOPED_TRACE(rawValue(role).toStdString());
        // Roles outside the table are measured against the chat background.
        ThemeRole expected = ThemeRole::chatBackground;
        for (const auto& [foreground, background] : pairs)
            if (foreground == role)
                expected = background;
        EXPECT_EQ(against(role), palette[expected]);
        badges += ThemeStudioViewModel::showsContrast(role) ? 1 : 0;
    }
    // Pins the number of roles with a badge, so a new role that shows one has to be added here on
    // purpose.
    EXPECT_EQ(badges, 10);
    for (const ThemeRole role : {ThemeRole::chatBackground, ThemeRole::toolbarBackground, ThemeRole::separator,
                                 ThemeRole::chipFill, ThemeRole::composerBackground})
        EXPECT_FALSE(ThemeStudioViewModel::showsContrast(role));

    // A nearly clear assistant colour is not what the reply stands on.
    palette.colors[rawValue(ThemeRole::assistantBubbleBackground)].a = 0.2;
    // The limit is inclusive: at an alpha of 0.2 the bubble still counts as the background, while
    // at 0.19 the chat behind it is used.
    EXPECT_EQ(against(ThemeRole::assistantBubbleForeground), palette[ThemeRole::assistantBubbleBackground]);
    palette.colors[rawValue(ThemeRole::assistantBubbleBackground)].a = 0.19;
    EXPECT_EQ(against(ThemeRole::assistantBubbleForeground), palette[ThemeRole::chatBackground]);
}

TEST_F(StudioTest, AnEditUpdatesItsRowAndTheRowsMeasuredAgainstIt)
{
    makeManager();
    ThemeStudioViewModel studio(manager.get());
    // Attached before open(), so it also watches how the model reacts to the draft being begun. In
    // Fatal mode a broken model rule aborts the test run.
    QAbstractItemModelTester tester(studio.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    studio.open();
    ASSERT_EQ(studio.rows()->rowCount(), int(themeRoleCount));
    // The spies start after open(), so only the signals of the one edit are counted.
    QSignalSpy changed(studio.rows(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(studio.rows(), &QAbstractItemModel::modelReset);

    studio.editor(ThemeRole::toolbarBackground)->commitHex(QStringLiteral("#204060"));
    QList<int> rows;
    for (const QList<QVariant>& signal : changed)
        rows.append(signal.at(0).toModelIndex().row());
    std::sort(rows.begin(), rows.end());
    // Role values double as row numbers. The signals are sorted because their order does not
    // matter, but a row announced twice or an extra row still fails.
    EXPECT_EQ(rows, (QList<int>{int(ThemeRole::toolbarBackground), int(ThemeRole::toolbarForeground)}));
    // A reset would make a view rebuild its rows in the middle of an edit, including the field
    // being typed in.
    EXPECT_EQ(reset.count(), 0);
    EXPECT_EQ(studio.editor(ThemeRole::toolbarForeground)->against(), ThemeColor::fromHex(u"204060", 1));
}

TEST_F(StudioTest, CancelAsksOnlyWhenTheDraftDiffers)
{
    makeManager();
    {
        ThemeStudioViewModel studio(manager.get());
        QSignalSpy closed(&studio, &ThemeStudioViewModel::closeRequested);
        studio.open();
        // Nothing was edited, so cancel() drops the draft and closes without asking.
        studio.cancel();
        EXPECT_EQ(closed.count(), 1);
        EXPECT_FALSE(studio.showDiscardConfirm());
        EXPECT_FALSE(manager->isEditing());
    }
    ThemeStudioViewModel studio(manager.get());
    QSignalSpy closed(&studio, &ThemeStudioViewModel::closeRequested);
    studio.open();
    const ThemeColor original = manager->appliedTheme().light[ThemeRole::accent];
    studio.editor(ThemeRole::accent)->commitHex(QStringLiteral("#CC0000"));
    // The colour is the original again, yet the edits turned the preset into custom. The draft as
    // a whole therefore still differs, and cancel() has to ask.
    studio.editor(ThemeRole::accent)->commitHex(original.hexString()); // back, but now "Custom"
    EXPECT_EQ(studio.presetID(), QStringLiteral("custom"));
    studio.cancel();
    EXPECT_TRUE(studio.showDiscardConfirm());
    EXPECT_EQ(closed.count(), 0);

    // Only the question goes away: the draft and its unsaved state remain.
    studio.keepEditing();
    EXPECT_FALSE(studio.showDiscardConfirm());
    EXPECT_TRUE(manager->isEditing());
    EXPECT_TRUE(manager->hasUnsavedDraft());

    studio.editor(ThemeRole::accent)->commitHex(QStringLiteral("#CC0000"));
    studio.apply();
    // One signal in total, so neither the question nor keepEditing() asked the page to close.
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(manager->isEditing());
    EXPECT_EQ(manager->appliedTheme().light[ThemeRole::accent], red);

    ThemeStudioViewModel again(manager.get());
    QSignalSpy closedAgain(&again, &ThemeStudioViewModel::closeRequested);
    again.open();
    again.editor(ThemeRole::accent)->commitHex(QStringLiteral("#00CC00"));
    again.cancel();
    // Confirming the question closes the page and throws the green accent away, leaving the red
    // one applied before.
    again.discardChanges();
    EXPECT_EQ(closedAgain.count(), 1);
    EXPECT_EQ(manager->appliedTheme().light[ThemeRole::accent], red);
}

TEST_F(StudioTest, TheCheckmarkFollowsThePreset)
{
    makeManager();
    ThemeStudioViewModel studio(manager.get());
    QSignalSpy shown(&studio, &ThemeStudioViewModel::themeShown);
    studio.open();
    EXPECT_EQ(studio.presetID(), QStringLiteral("quorspan"));
    studio.selectPreset(QStringLiteral("midnight"));
    EXPECT_EQ(studio.presetID(), QStringLiteral("midnight"));
    // The checkmark takes the accent of the draft, not of the applied theme, and switches palettes
    // with the edited side.
    EXPECT_EQ(studio.checkmarkColor(), QuorRoleColors::toQColor(manager->draftTheme()->light[ThemeRole::accent]));
    studio.setEditDarkSide(true);
    EXPECT_EQ(studio.checkmarkColor(), QuorRoleColors::toQColor(manager->draftTheme()->dark[ThemeRole::accent]));
    studio.editor(ThemeRole::chipFill)->commitHex(QStringLiteral("#123456"));
    EXPECT_EQ(studio.presetID(), QStringLiteral("custom"));
    // A lower bound, since the test does not depend on exactly how many times the theme is shown,
    // only that the preset, side and colour changes are not missed altogether.
    EXPECT_GE(shown.count(), 3);
}

TEST_F(StudioTest, ExportWritesTheAppliedThemeNotTheDraft)
{
    makeManager();
    ThemeStudioViewModel studio(manager.get());
    studio.open();
    // Leaves an unsaved draft with the custom preset, which is what the exported file must not
    // contain.
    studio.editor(ThemeRole::accent)->commitHex(QStringLiteral("#CC0000"));
    const QString path = dir.filePath(QStringLiteral("Quorspan-Theme.json"));
    TestSupport::run(studio.exportTo(path));
    const QByteArray written = readAll(path);
    // Compared byte for byte with the manager's own export.
    EXPECT_EQ(written, manager->exportJSON());
    EXPECT_FALSE(written.contains("custom"));
    EXPECT_TRUE(manager->hasUnsavedDraft());
}

TEST_F(StudioTest, AnExportThatCannotBeWrittenSaysWhy)
{
    makeManager();
    ThemeStudioViewModel studio(manager.get());
    studio.open();
    const QString notAFolder = dir.filePath(QStringLiteral("plain"));
    writeAll(notAFolder, "x");
    // Two ways to fail: the parent folder does not exist, or the parent is an ordinary file.
    const QString paths[] = {
        dir.filePath(QStringLiteral("no such folder/Quorspan-Theme.json")),
        QDir(notAFolder).filePath(QStringLiteral("Quorspan-Theme.json")),
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        TestSupport::run(studio.exportTo(path));
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(studio.errorTitle(), ThemeStudioViewModel::exportFailedTitle);
        EXPECT_TRUE(studio.importError().startsWith(QStringLiteral("The theme could not be saved as \u201CQuorspan-Theme.json\u201D: ")))
            << studio.importError().toStdString();
        // The text up to the reason is 55 characters long, so a length above 60 means at least six
        // more follow.
        EXPECT_GT(studio.importError().size(), 60) << "the reason follows";
        // Cleared on each pass, so the second path cannot succeed on the first one's message.
        studio.clearImportError();
        EXPECT_TRUE(studio.importError().isEmpty());
    }

    // A failed import after a failed export is reported as an import.
    TestSupport::run(studio.importFrom(dir.filePath(QStringLiteral("missing.json"))));
    // The title has to follow the latest failure, because both kinds share one error text.
    EXPECT_EQ(studio.errorTitle(), ThemeStudioViewModel::importFailedTitle);
}

TEST_F(StudioTest, AFailedImportShowsItsReasonAndChangesNothing)
{
    makeManager();
    // Fixes the mode, so that a failed import that changed it would be noticed.
    manager->setAppearanceMode(ThemeMode::light);
    ThemeStudioViewModel studio(manager.get());
    studio.open();
    studio.editor(ThemeRole::accent)->commitHex(QStringLiteral("#CC0000"));
    // Both are copies, taken after the edit, so the applied theme and the unsaved draft are each
    // held to their own state.
    const AppTheme applied = manager->appliedTheme();
    const AppTheme draft = *manager->draftTheme();

    const QString notATheme = dir.filePath(QStringLiteral("note.json"));
    writeAll(notATheme, "{\"hello\": 1}");
    const QString huge = dir.filePath(QStringLiteral("huge.json"));
    writeAll(huge, "{}");
    // Grows the file to one byte over the limit. The refusal then has to name the size, not the
    // content.
    QFile(huge).resize(ThemeStudioViewModel::maxThemeFileBytes + 1);
    const QString missing = dir.filePath(QStringLiteral("missing.json"));

    // Besides a missing file, valid JSON that is no theme and the oversized file, the folder
    // itself is tried as a path.
    for (const QString& path : {missing, notATheme, huge, dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        TestSupport::run(studio.importFrom(path));
        EXPECT_FALSE(studio.importError().isEmpty());
        EXPECT_EQ(manager->appliedTheme(), applied);
        EXPECT_EQ(manager->draftTheme(), draft);
        EXPECT_EQ(manager->appearanceMode(), ThemeMode::light);
        // Only the size limit has a fixed text to compare; for the others a reason merely has to
        // be present.
        if (path == huge) {
            EXPECT_EQ(studio.importError(), ThemeStudioViewModel::tooLargeText);
        }
        studio.clearImportError();
        EXPECT_TRUE(studio.importError().isEmpty());
    }
}

TEST_F(StudioTest, AGoodImportReplacesTheDraftAndIsStored)
{
    makeManager();
    // The file is written while midnight and dark are active, then both are switched away. The
    // import must therefore bring back the theme and the mode.
    manager->selectPreset(ThemePresetID::midnight);
    manager->setAppearanceMode(ThemeMode::dark);
    const QString path = dir.filePath(QStringLiteral("midnight.json"));
    writeAll(path, manager->exportJSON());
    manager->selectPreset(ThemePresetID::paper);
    manager->setAppearanceMode(ThemeMode::light);

    ThemeStudioViewModel studio(manager.get());
    QSignalSpy closed(&studio, &ThemeStudioViewModel::closeRequested);
    studio.open();
    // Makes the draft differ from the applied theme, so the check below shows that the import
    // replaces unsaved edits as well.
    studio.editor(ThemeRole::accent)->commitHex(QStringLiteral("#CC0000"));
    TestSupport::run(studio.importFrom(path));
    EXPECT_TRUE(studio.importError().isEmpty());
    EXPECT_EQ(manager->appliedTheme().presetID, ThemePresetID::midnight);
    // The studio stays open after an import, with a draft equal to the newly applied theme.
    EXPECT_EQ(manager->draftTheme(), manager->appliedTheme());
    EXPECT_EQ(manager->appearanceMode(), ThemeMode::dark);
    EXPECT_EQ(prefs.stringValue(ThemeManager::ThemeModeKey), std::optional<QString>(QStringLiteral("dark")));
    EXPECT_EQ(studio.presetID(), QStringLiteral("midnight"));
    // Called before the theme file is read, so that a save still waiting has reached the disk.
    flush();
    ASSERT_TRUE(themeFile().has_value());
    EXPECT_EQ(themeFile()->presetID, ThemePresetID::midnight);

    // The draft matches the applied theme, so cancel() closes without a question. It does not undo
    // the import, which was already applied and stored.
    studio.cancel();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(studio.showDiscardConfirm());
    EXPECT_EQ(manager->appliedTheme().presetID, ThemePresetID::midnight);
}
