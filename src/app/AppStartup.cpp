#include "app/AppStartup.h"

#include "app/ReleaseSchedule.h"
#include "app/RendererRelease.h"
#include "appearance/ThemeManager.h"
#include "engine/AgentEngine.h"
#include "platform/HeapRelease.h"
#include "platform/SystemAppearance.h"
#include "routing/CandidateCatalogBuilder.h"

#include <QDirIterator>
#include <QHash>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>

// The screen modules are static libraries: their QML plugins are linked in, not loaded.
Q_IMPORT_QML_PLUGIN(Quorspan_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_ThemingPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_ModelsPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_ComposerPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_ChatPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_OnboardingPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_SettingsPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_ShellPlugin)

namespace AppStartup {
// From a run's end to the releases after it: a second, after the reply's switch to its finished
// form and the drop of what showed it while it streamed; then once more when the window has been
// still for a few seconds. With the first alone, a paced 100 KB reply stood 1.8 MB above the same
// reply at socket speed 10 s after its end, on average over eight pairs of runs; with this one,
// 1.1 MB over sixteen.
const QList<int> ReleaseAfterRunMs = {1000, 4000};
// While a run goes on: often enough that a long reply's renderer never holds more than a few
// seconds of refreshes, seldom enough that rebuilding its batches is not felt.
constexpr int ReleaseWhileRunningMs = 5000;

QUrl mainQmlUrl() { return QUrl(QStringLiteral("qrc:/qt/qml/Quorspan/qml/Main.qml")); }

namespace {
// Names stay registered after their page gains its real entry. A screen module's page joins
// here as a line {name, "qrc:/qt/qml/Quorspan/<Module>/<Page>.qml"} when it is built.
QHash<QString, QUrl>& openablePages()
{
    static QHash<QString, QUrl> pages{
        {QStringLiteral("model-blocks"), QUrl(QStringLiteral("qrc:/qt/qml/Quorspan/Models/ModelBlocksPage.qml"))},
        {QStringLiteral("providers"), QUrl(QStringLiteral("qrc:/qt/qml/Quorspan/Models/ProviderManagementView.qml"))},
        {QStringLiteral("legal-documents"), QUrl(QStringLiteral("qrc:/qt/qml/Quorspan/Onboarding/LegalDocumentsPage.qml"))},
        {QStringLiteral("theme-studio"), QUrl(QStringLiteral("qrc:/qt/qml/Quorspan/Theming/ThemeStudioView.qml"))},
        {QStringLiteral("chat-background"), QUrl(QStringLiteral("qrc:/qt/qml/Quorspan/Theming/ChatBackgroundEditorView.qml"))},
        {QStringLiteral("learned-preferences"), QUrl(QStringLiteral("qrc:/qt/qml/Quorspan/Settings/LearnedPreferencesView.qml"))},
        {QStringLiteral("trust"), QUrl(QStringLiteral("qrc:/qt/qml/Quorspan/Settings/TrustCenterView.qml"))},
    };
    return pages;
}
}

std::optional<QUrl> openablePageUrl(const QString& name)
{
    const auto found = openablePages().constFind(name);
    if (found == openablePages().constEnd())
        return std::nullopt;
    return *found;
}

void registerOpenablePage(const QString& name, const QUrl& url) { openablePages().insert(name, url); }

OpenRequest openRequest(const QStringList& arguments)
{
    OpenRequest request;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--open")) {
            request.requested = true;
            request.name = i + 1 < arguments.size() ? arguments.at(i + 1) : QString();
            ++i;
        } else if (argument.startsWith(QLatin1String("--open="))) {
            request.requested = true;
            request.name = argument.mid(7);
        }
    }
    return request;
}

bool isSoftwareRenderer(const QByteArray& renderer)
{
    // Mesa's CPU rasterizers, and the one Windows' GPU-less virtual machines pass through to WSL.
    static const char* const software[] = {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "Microsoft Basic Render Driver"};
    return std::any_of(std::begin(software), std::end(software),
                       [&](const char* name) { return renderer.contains(name); });
}

namespace {
// The renderer a window's OpenGL context would get; empty when there is no OpenGL.
QByteArray openGLRenderer()
{
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&surface))
        return {};
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    QByteArray renderer(name ? name : "");
    context.doneCurrent();
    return renderer;
}
}

void chooseRendering()
{
    if (!QQuickWindow::sceneGraphBackend().isEmpty() || QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        return;
    const bool renderLoopNamed = qEnvironmentVariableIsSet("QSG_RENDER_LOOP");
    const bool depthNamed = qEnvironmentVariableIsSet("QSG_NO_DEPTH_BUFFER");
    const bool stencilNamed = qEnvironmentVariableIsSet("QSG_NO_STENCIL_BUFFER");
    if ((renderLoopNamed && depthNamed && stencilNamed) || !isSoftwareRenderer(openGLRenderer()))
        return;
    // Qt picks its threaded render loop wherever OpenGL may be used from another thread. With
    // a GPU that lets animations follow the display's refresh; with a CPU rasterizer every frame
    // is drawn and copied to the display in software (10-20 ms for a whole window), and the
    // window's thread waits at each frame for the previous one to be copied, so a key pressed
    // while anything moves (a reply streaming, settling, a drawer sliding) waits for two frames.
    // Drawn on the window's thread, it waits for at most the one under way.
    if (!renderLoopNamed)
        qputenv("QSG_RENDER_LOOP", "basic");
    // The window is flat, so a depth buffer only orders its opaque items; on a CPU rasterizer
    // clearing it and testing every fragment against it cost more than the overdraw it saves,
    // and without it an opaque item that covers a whole tile drops what lay under it before
    // shading. Items are drawn in the same order and look the same. About a tenth of the
    // window's CPU while a reply streams.
    if (!depthNamed)
        qputenv("QSG_NO_DEPTH_BUFFER", "1");
    // Qt still asks the window for a depth and stencil buffer, which it only needs to clip to a
    // shape that is not an upright rectangle; the window clips nothing so (its rotated pieces, the
    // brand mark and the chevrons, clip nothing inside them). Without one the rasterizer has no
    // buffer to clear and carry through each tile, and may fill plain shapes its cheaper way:
    // about a fourteenth of the window's CPU while a reply streams, and the buffer's memory.
    if (!stencilNamed)
        qputenv("QSG_NO_STENCIL_BUFFER", "1");
}

void configureEngine(QQmlApplicationEngine& engine)
{
    // Qt 6.4 does not look in the compiled-module resource root by default.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // Text drawn by the font system, hinted as the rest of the desktop draws it. Qt's own distance
    // fields cost a field computed on the CPU for every new glyph of every font, a copy of each
    // font's atlas beside its texture, grown by every glyph a long reply passes on screen, and on a
    // CPU rasterizer a dearer shading of every glyph in every frame.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
}

namespace {
// QML warnings raised while the self-test builds components; anything else passes through.
QStringList* selfTestWarnings = nullptr;
QtMessageHandler previousHandler = nullptr;

void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (selfTestWarnings && type != QtDebugMsg && type != QtInfoMsg)
        selfTestWarnings->append(message);
    if (previousHandler)
        previousHandler(type, context, message);
}

// The kit's components stand alone, so each is built once; one with a required property cannot
// be built without its caller and is only compiled.
int instantiate(QQmlComponent& component)
{
    QStringList warnings;
    selfTestWarnings = &warnings;
    previousHandler = qInstallMessageHandler(collectWarnings);
    std::unique_ptr<QObject> object(component.create());
    QStringList errors;
    for (const QQmlError& error : component.errors())
        errors.append(error.toString());
    object.reset();
    qInstallMessageHandler(previousHandler);
    selfTestWarnings = nullptr;
    const bool needsCaller = !errors.isEmpty()
        && std::all_of(errors.cbegin(), errors.cend(), [](const QString& e) { return e.contains(QLatin1String("Required property")); });
    if (needsCaller)
        return 0;
    for (const QString& text : std::as_const(errors) + warnings)
        std::fprintf(stderr, "%s\n", qPrintable(text));
    return errors.isEmpty() && warnings.isEmpty() ? 0 : 1;
}
}

std::unique_ptr<RootState> prepare(PreferenceStore& preferences, RootState::EngineFactory engineFactory)
{
    HeapRelease::configure();
    ThemeManager::shared()->bootstrap();
    // A run leaves free pages between live ones (a long reply's raw text, its copies and the views
    // that showed it while it streamed, dropped a moment after it ends) and the renderer's grown
    // buffers: they go back while it runs and once the reply has switched to its finished form.
    RootState::EngineFactory releasing = [engineFactory = std::move(engineFactory)] {
        std::unique_ptr<AgentEngine> engine = engineFactory();
        AgentEngine* raw = engine.get();
        auto* schedule = new ReleaseSchedule(&RendererRelease::releaseAll, ReleaseWhileRunningMs, ReleaseAfterRunMs, raw);
        QObject::connect(raw, &AgentEngine::isRunningChanged, schedule, [raw, schedule] { schedule->setRunning(raw->isRunning()); });
        return engine;
    };
    auto root = std::make_unique<RootState>(std::move(releasing), &preferences);
    CandidateCatalogBuilder::bootstrapFromBundledIfNeeded();
    return root;
}

void loadMainWindow(QQmlApplicationEngine& engine, RootState& root, const QUrl& page)
{
    QVariantMap properties{{QStringLiteral("rootState"), QVariant::fromValue(&root)}};
    if (!page.isEmpty())
        properties.insert(QStringLiteral("openPage"), page);
    engine.setInitialProperties(properties);
    engine.load(mainQmlUrl());
}

void loadMainWindowWhenSettled(QQmlApplicationEngine& engine, RootState& root, SystemAppearance* appearance,
                               const QUrl& page, int maxWaitMs)
{
    ThemeManager* themes = ThemeManager::shared();
    const auto settled = [themes, appearance] { return themes->isBootstrapped() && (!appearance || appearance->isReady()); };
    if (settled()) {
        loadMainWindow(engine, root, page);
        return;
    }
    // The first of the last answer and the time limit loads the window, once; the waiter takes
    // its connections and its timer with it.
    auto* waiter = new QObject(&engine);
    const auto finish = [waiter, &engine, &root, page] {
        if (waiter->property("done").toBool())
            return;
        waiter->setProperty("done", true);
        waiter->deleteLater();
        loadMainWindow(engine, root, page);
    };
    const auto check = [settled, finish] {
        if (settled())
            finish();
    };
    QObject::connect(themes, &ThemeManager::bootstrapped, waiter, check);
    if (appearance)
        QObject::connect(appearance, &SystemAppearance::ready, waiter, check);
    QTimer::singleShot(maxWaitMs, waiter, finish);
}

int selfTest()
{
    QQmlApplicationEngine engine;
    configureEngine(engine);
    int failures = 0;
    int checked = 0;
    QDirIterator it(QStringLiteral(":/qt/qml"), {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc") + path), QQmlComponent::PreferSynchronous);
        ++checked;
        if (component.isError()) {
            ++failures;
            for (const QQmlError& error : component.errors())
                std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        } else if (path.startsWith(QLatin1String(":/qt/qml/Quorspan/Kit/"))) {
            failures += instantiate(component);
        }
    }
    std::fprintf(stderr, "self-test: %d QML files, %d failed\n", checked, failures);
    return checked == 0 ? 1 : failures;
}
}
