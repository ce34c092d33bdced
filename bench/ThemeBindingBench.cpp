// A draft colour edit through to the bindings of 1,000 items that each bind three QuorTheme role
// colours, against one colour change of a plain QObject bound the same way in the same run.
// Offscreen, bindings only (nothing is drawn).
#include "BenchSupport.h"
#include "appearance/ThemeManager.h"
#include "platform/FakeSystemAppearance.h"
#include "platform/PreferenceStore.h"
#include "theme/ThemeColor.h"
#include "ui/kit/QuorTheme.h"

#include <QColor>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

// References the statically linked Kit plugin so the linker keeps it; without this, `import
// Quorspan.Kit` in the scene could not resolve.
Q_IMPORT_QML_PLUGIN(Quorspan_KitPlugin)

namespace {
// The peer: one colour property with its own signal.
class PlainColors : public QObject {
    Q_OBJECT
    Q_PROPERTY(QColor accent READ accent NOTIFY accentChanged)
    Q_PROPERTY(QColor chipFill READ chipFill CONSTANT)
    Q_PROPERTY(QColor separator READ separator CONSTANT)
public:
    QColor accent() const { return m_accent; }
    QColor chipFill() const { return Qt::gray; }
    QColor separator() const { return Qt::darkGray; }
    // Emits without comparing old and new, so even an equal colour re-evaluates the accent
    // bindings. The other two properties are CONSTANT, so of a scene's 3,000 bindings only the
    // 1,000 on accent run again.
    void setAccent(const QColor& colour)
    {
        m_accent = colour;
        emit accentChanged();
    }
signals:
    void accentChanged();

private:
    QColor m_accent = Qt::yellow;
};

const char* itemsBinding(const char* source)
{
    // Keeps the bytes alive after the return. The next call overwrites them, so a caller must use
    // the pointer before asking for another text.
    static QByteArray text;
    text = QByteArray("import QtQuick\nimport Quorspan.Kit\nItem { Repeater { model: 1000; delegate: Item {"
                      " property color a: ") + source + ".accent; property color b: " + source
        + ".chipFill; property color c: " + source + ".separator } } }";
    return text.constData();
}

struct Scene {
    QQmlEngine engine;
    // Declared after the engine so that it is destroyed first: the items and their bindings must
    // not outlive the engine that runs them.
    std::unique_ptr<QObject> root;
    explicit Scene(const char* qml, QObject* peer = nullptr)
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Must be set before create(), when the bindings first look up `peer`. The engine does not
        // take ownership, so the peer has to outlive the scene.
        if (peer)
            engine.rootContext()->setContextProperty(QStringLiteral("peer"), peer);
        QQmlComponent component(&engine);
        // The text comes from memory; the URL only names the document in error messages and serves
        // as its base for relative paths.
        component.setData(qml, QUrl(QStringLiteral("file:///bench.qml")));
        root.reset(component.create());
        if (!root)
            qFatal("%s", qPrintable(component.errorString()));
    }
};

void BM_DraftAccentThroughQuorTheme(benchmark::State& state)
{
    QTemporaryDir dir;
    PreferenceStore prefs;
    PreferenceStore::install(&prefs);
    ThemeManager manager;
    FakeSystemAppearance desktop(&prefs);
    QuorTheme theme(&manager, &desktop);
    QuorTheme::install(&theme);
    {
        // The inner block destroys the scene while the theme is still installed, so no binding is
        // left to evaluate after the theme is withdrawn below.
        Scene scene(itemsBinding("QuorTheme"));
        manager.beginEditing();
        bool flip = false;
        for (auto _ : state) {
            // Alternates the colour so that each iteration is a real change: the first sets
            // 3366FF, the second FF6633, the third 3366FF again.
            flip = !flip;
            manager.setColor(ThemeColor::fromHex(flip ? u"3366FF" : u"FF6633", 1), ThemeRole::accent, false);
        }
        manager.cancelEditing();
    }
    // Withdrawn while the locals still exist, so neither install point is left holding the address
    // of a destroyed object.
    QuorTheme::install(nullptr);
    PreferenceStore::install(nullptr);
}
BENCHMARK(BM_DraftAccentThroughQuorTheme)->Unit(benchmark::kMicrosecond);

void BM_PlainObjectColorChange(benchmark::State& state)
{
    PlainColors peer;
    Scene scene(itemsBinding("peer"), &peer);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        // The same two colours as the theme's run. The signal is delivered directly, so the
        // bindings have run by the time setAccent returns and their cost falls inside the timed
        // iteration.
        peer.setAccent(flip ? QColor(0x33, 0x66, 0xFF) : QColor(0xFF, 0x66, 0x33));
    }
}
BENCHMARK(BM_PlainObjectColorChange)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    // Must precede the application object, whose constructor picks the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The two names must match the functions registered with BENCHMARK above, since results are
    // looked up by name.
    const auto times = BenchSupport::runAndCompare(argc, argv, "BM_DraftAccentThroughQuorTheme", "BM_PlainObjectColorChange");
    if (!times)
        return 0; // a filter left one out: nothing to compare
    std::printf("draft accent through QuorTheme %.1f us, plain object %.1f us, ratio %.2f (aim: within 1.5)\n",
                times->measured, times->baseline, times->ratio());
    return 0;
}

#include "ThemeBindingBench.moc"
