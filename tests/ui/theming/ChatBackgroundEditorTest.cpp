/*
 * Drives the chat background page's view model against the fixture's theme manager and checks both
 * sides of each action. Edits made through the editor, or through the colour rows it hands out,
 * land in the manager's active theme, and the tests read them back there as whole configs, so an
 * unwanted change to another field also fails. Opening the page begins a draft if none is open.
 * How the page is closed then decides what happens to that draft, so the tests call open() before
 * the edits and leave() or done() after them.
 */
#include "AppearanceFixture.h"

#include "theme/ResolvedTheme.h"
#include "ui/theming/ChatBackgroundEditorViewModel.h"
#include "ui/theming/ThemeColorEditorRowModel.h"

#include <QLocale>
#include <QSignalSpy>

using BackgroundEditorTest = AppearanceTest;

TEST_F(BackgroundEditorTest, ShowsTheSectionsOfItsKind)
{
    makeManager();
    const QString photo = storedPhoto();
    ChatBackgroundEditorViewModel editor(manager.get());
    editor.open();
    const QString surface = QStringLiteral("Chat surface");
    struct Case {
        ChatBackgroundKind kind;
        bool withPhoto;
        QStringList middle;
    };
    // A stored photo alone does not bring up the photo sections: the solid and gradient cases
    // carry one and still show just their own section. Reposition and Readability need both the
    // image kind and a photo.
    const Case cases[] = {
        {ChatBackgroundKind::none, false, {}},
        {ChatBackgroundKind::solid, true, {QStringLiteral("Solid Color")}},
        {ChatBackgroundKind::gradient, true, {QStringLiteral("Gradient")}},
        {ChatBackgroundKind::image, false, {QStringLiteral("Photo")}},
        {ChatBackgroundKind::image, true,
         {QStringLiteral("Photo"), QStringLiteral("Reposition"), QStringLiteral("Readability")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.kind).toStdString() + (c.withPhoto ? " with photo" : ""));
        ChatBackgroundConfig config = photoBackground(photo);
        // A photo counts as present through its file name, so resetting the name is enough to make
        // the case without one.
        if (!c.withPhoto)
            config.imageFileName.reset();
        config.kind = c.kind;
        manager->setBackground(config);
        // The fixed sections frame the middle ones. For an image with a photo this gives six:
        // Preview, Background, Photo, Reposition, Readability, Chat surface.
        const QStringList expected = QStringList{QStringLiteral("Preview"), QStringLiteral("Background")} + c.middle
            + QStringList{surface};
        EXPECT_EQ(editor.sections(), expected);
        // The button text depends on the stored photo, not on the kind, so a solid background that
        // still holds one also offers to replace it.
        EXPECT_EQ(editor.photoButtonText(), c.withPhoto ? QStringLiteral("Replace Photo") : QStringLiteral("Choose Photo"));
    }
}

TEST_F(BackgroundEditorTest, ControlsChangeOneFieldAndKeepTheRest)
{
    makeManager();
    ChatBackgroundEditorViewModel editor(manager.get());
    editor.open();
    ChatBackgroundConfig config = photoBackground(QStringLiteral("photo.jpg"));
    // None of these values is the identity or zero, so a field that gets reset while the kind
    // changes shows up in the comparison.
    config.imageTransform = {1.7, 0.4, -0.3};
    config.readability = ChatReadabilityMode::dim;
    manager->setBackground(config);

    // A trip through the other kinds must bring the photo, its position and its readability back
    // untouched. That is why the full config is compared, not just the kind.
    editor.setKind(QStringLiteral("solid"));
    editor.setKind(QStringLiteral("gradient"));
    editor.setKind(QStringLiteral("image"));
    EXPECT_EQ(manager->activeTheme().background, config);

    // Scale and x change while y stays at -0.3, which shows that each setter rewrites one part of
    // the transform and keeps the others.
    editor.setScale(2.0);
    editor.setOffsetX(1);
    editor.setReadabilityIndex(1);
    config.imageTransform = {2.0, 1, -0.3};
    config.readability = ChatReadabilityMode::lightScrim;
    EXPECT_EQ(manager->activeTheme().background, config);

    // Resetting touches the transform alone: the expected config still holds the light scrim
    // chosen above.
    editor.resetPosition();
    config.imageTransform = ThemeImageTransform::identity();
    EXPECT_EQ(manager->activeTheme().background, config);
    EXPECT_EQ(editor.scaleText(), QStringLiteral("1.00"));
    EXPECT_EQ(editor.offsetYText(), QStringLiteral("0.00"));

    // The rows report to the editor, which writes the colour to the manager. Changing the
    // gradient's end must leave its start as it was.
    editor.solidRow()->commitHex(QStringLiteral("#204060"));
    editor.gradientEndRow()->commitHex(QStringLiteral("#FF0000"));
    EXPECT_EQ(manager->activeTheme().background.solid, ThemeColor::fromHex(u"204060", 1));
    EXPECT_EQ(manager->activeTheme().background.gradientEnd, ThemeColor::fromHex(u"FF0000", 1));
    EXPECT_EQ(manager->activeTheme().background.gradientStart, config.gradientStart);
    EXPECT_FALSE(editor.solidRow()->showsBadge());
}

TEST_F(BackgroundEditorTest, SliderValuesFollowTheLocale)
{
    // The default locale belongs to the whole process. The checks are EXPECTs, so a failure still
    // reaches the reset at the end and later tests do not inherit the German comma.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(ChatBackgroundEditorViewModel::sliderText(1), QStringLiteral("1.00"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ChatBackgroundEditorViewModel::sliderText(1), QStringLiteral("1,00"));
    QLocale::setDefault(QLocale::c());
}

TEST_F(BackgroundEditorTest, TheSwatchAndSolidRowUseTheStoredPalette)
{
    makeManager();
    ChatBackgroundEditorViewModel editor(manager.get());
    for (const bool dark : {false, true}) {
        editor.setDark(dark);
        const AppTheme& theme = manager->activeTheme();
        // Built with contrast boosting off, because the sample shows the palette as stored.
        const ResolvedTheme plain = ResolvedTheme::build(theme, dark, false, false);
        EXPECT_EQ(editor.surfaceColor(), QuorRoleColors::toQColor(plain.color(ThemeRole::chatBackground)));
        EXPECT_EQ(editor.surfaceTextColor(), QuorRoleColors::toQColor(plain.color(ThemeRole::assistantBubbleForeground)));
        // The solid row is measured against the raw palette entry of the edited side, not against
        // a resolved colour.
        EXPECT_EQ(editor.solidRow()->against(), (dark ? theme.dark : theme.light)[ThemeRole::assistantBubbleForeground]);
    }
    // Increase contrast changes what the chat draws, not the sample.
    const ResolvedTheme boosted = ResolvedTheme::build(manager->activeTheme(), true, true, false);
    const ResolvedTheme plain = ResolvedTheme::build(manager->activeTheme(), true, false, false);
    // The loop ended on the dark side, which matches the dark themes built here. If boosting
    // leaves this colour alone, the two are equal and there is nothing to tell apart, so the check
    // is skipped.
    if (boosted.color(ThemeRole::assistantBubbleForeground) != plain.color(ThemeRole::assistantBubbleForeground)) {
        EXPECT_NE(editor.surfaceTextColor(), QuorRoleColors::toQColor(boosted.color(ThemeRole::assistantBubbleForeground)));
    }
}

TEST_F(BackgroundEditorTest, PhotoFailuresShowTheirReasonAndChangeNothing)
{
    makeManager();
    ChatBackgroundEditorViewModel editor(manager.get());
    editor.open();
    // The kind is set before the snapshot, so any later difference from it can come only from an
    // import.
    editor.setKind(QStringLiteral("image"));
    const ChatBackgroundConfig before = manager->activeTheme().background;
    const QString empty = dir.filePath(QStringLiteral("empty.jpg"));
    writeAll(empty, {});
    const QString text = dir.filePath(QStringLiteral("note.jpg"));
    writeAll(text, "not a picture at all");
    struct Case {
        QString path;
        QString shown; // empty: the system's own description
    };
    // The missing file has no fixed text to compare, since its message comes from the system. For
    // that case it is enough that some message is shown.
    const Case cases[] = {
        {dir.filePath(QStringLiteral("missing.jpg")), {}},
        {empty, ChatBackgroundEditorViewModel::emptyPhotoText},
        {text, QStringLiteral("Could not read that image.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QSignalSpy importing(&editor, &ChatBackgroundEditorViewModel::isImportingChanged);
        TestSupport::run(editor.importPhoto(c.path));
        // One signal when the import starts and one when it ends, also on failure. The spy is made
        // anew for each case, so its count starts at zero.
        EXPECT_EQ(importing.count(), 2);
        EXPECT_FALSE(editor.isImporting());
        EXPECT_FALSE(editor.alertText().isEmpty());
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(editor.alertText(), c.shown);
        }
        EXPECT_EQ(manager->activeTheme().background, before);
        editor.dismissAlert();
        EXPECT_TRUE(editor.alertText().isEmpty());
        // Dismissing also has to clear the manager's error, or it would still be there for the
        // next case.
        EXPECT_TRUE(manager->lastError().isEmpty());
    }
}

TEST_F(BackgroundEditorTest, ThePagesErrorComesFirstAndOKClearsBoth)
{
    makeManager();
    ChatBackgroundEditorViewModel editor(manager.get());
    editor.open();
    const QString text = dir.filePath(QStringLiteral("note.jpg"));
    writeAll(text, "not a picture at all");
    TestSupport::run(editor.importPhoto(text));
    // An unreadable picture is recorded as the manager's error, while the empty file below gives
    // the page's own text. The rest needs the manager's error to exist, hence the ASSERT.
    ASSERT_FALSE(manager->lastError().isEmpty());
    const QString empty = dir.filePath(QStringLiteral("empty.jpg"));
    writeAll(empty, {});
    TestSupport::run(editor.importPhoto(empty));
    EXPECT_EQ(editor.alertText(), ChatBackgroundEditorViewModel::emptyPhotoText);
    // The page opens its alert whenever a text is announced: "OK" may announce only the end.
    QStringList announced;
    QObject::connect(&editor, &ChatBackgroundEditorViewModel::alertTextChanged, &editor,
                     [&] { announced << editor.alertText(); });
    editor.dismissAlert();
    EXPECT_TRUE(editor.alertText().isEmpty());
    EXPECT_TRUE(manager->lastError().isEmpty());
    // Clearing the two errors one after the other, with a signal in between, could announce the
    // manager's text first and open the alert again. Exactly one empty entry rules that out.
    EXPECT_EQ(announced, QStringList{QString()});
}

TEST_F(BackgroundEditorTest, AGoodPhotoAddsItsSections)
{
    makeManager();
    ChatBackgroundEditorViewModel editor(manager.get());
    editor.open();
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    writeAll(path, picture(40, 30));
    TestSupport::run(editor.importPhoto(path));
    EXPECT_TRUE(editor.alertText().isEmpty());
    EXPECT_TRUE(editor.hasPhoto());
    // The import itself switches the kind to image: this test never calls setKind.
    EXPECT_EQ(editor.kind(), QStringLiteral("image"));
    EXPECT_TRUE(editor.sections().contains(QStringLiteral("Reposition")));
    editor.removePhoto();
    EXPECT_FALSE(editor.hasPhoto());
    EXPECT_FALSE(editor.sections().contains(QStringLiteral("Reposition")));
}

TEST_F(BackgroundEditorTest, LeavingAppliesOnlyADraftThePageBegan)
{
    // The three blocks share one manager, and each must end with no draft open, because the next
    // one depends on that state.
    makeManager();
    {
        // The studio's draft: the page edits it, and leaving keeps it open.
        manager->beginEditing();
        manager->setColor(ThemeColor::fromHex(u"CC0000", 1), ThemeRole::accent, false);
        // A copy, so that the comparison after open() shows whether the page replaced the draft.
        const AppTheme draft = *manager->draftTheme();
        ChatBackgroundEditorViewModel editor(manager.get());
        editor.open();
        EXPECT_EQ(manager->draftTheme(), draft);
        editor.setKind(QStringLiteral("solid"));
        editor.leave();
        EXPECT_TRUE(manager->isEditing());
        // The solid kind exists only in the draft, so the applied theme still has no background.
        EXPECT_EQ(manager->appliedTheme().background.kind, ChatBackgroundKind::none);
        // Closes the draft that leave() kept. Otherwise the next block's open() would find it and
        // not begin its own.
        manager->cancelEditing();
    }
    {
        ChatBackgroundEditorViewModel editor(manager.get());
        // No draft is open here, so the page begins one and leave() applies it.
        editor.open();
        editor.setKind(QStringLiteral("gradient"));
        editor.leave();
        EXPECT_FALSE(manager->isEditing());
        EXPECT_EQ(manager->appliedTheme().background.kind, ChatBackgroundKind::gradient);
    }
    {
        // "Done" applies whatever draft is open.
        manager->beginEditing();
        // The draft was begun outside the page, as in the first block, where leave() kept it open.
        // done() applies it all the same.
        ChatBackgroundEditorViewModel editor(manager.get());
        QSignalSpy closed(&editor, &ChatBackgroundEditorViewModel::closeRequested);
        editor.open();
        editor.setKind(QStringLiteral("solid"));
        editor.done();
        EXPECT_EQ(closed.count(), 1);
        EXPECT_FALSE(manager->isEditing());
        EXPECT_EQ(manager->appliedTheme().background.kind, ChatBackgroundKind::solid);
    }
}
