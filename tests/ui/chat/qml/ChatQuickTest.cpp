// The chat screen's Qt Quick tests: a real engine over in-memory settings and keyring, every
// folder below a temporary root, and the window's state in a file the tests can reopen as a
// restart would (the `ChatTest` singleton), and the count of the renderer's whole-window rebuilds.
#include "../FakeDictation.h"
#include "../FakeReadAloudService.h"
#include "LoopbackOnly.h"
#include "RendererRebuilds.h"
#include "chat/ChatRole.h"
#include "chat/ProviderCredentials.h"
#include "chat/SavedConversation.h"
#include "chat/ToolEvent.h"
#include "engine/AgentEngine.h"
#include "engine/SecretRedactor.h"
#include "markdown/MarkdownBlockModel.h"
#include "platform/AppPaths.h"
#include "platform/FakeSystemAppearance.h"
#include "platform/KeychainStore.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneStateStore.h"
#include "ui/kit/QuorTheme.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QFile>
#include <QImage>
#include <QQmlEngine>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest/quicktest.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(Quorspan_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_ComposerPlugin)
Q_IMPORT_QML_PLUGIN(Quorspan_ChatPlugin)

class ChatTest : public QObject {
    Q_OBJECT
public:
    ChatTest(FakeSystemAppearance* appearance, QString statePath) : m_appearance(appearance), m_statePath(std::move(statePath))
    {
        openState();
    }
    // Every test's view is gone by now; the engine and the stores go while the application
    // still exists.
    void shutDown()
    {
        m_dictation.reset();
        m_readAloud.reset();
        m_engine.reset();
        KeychainStore::install(nullptr);
        m_keychain.reset();
        SceneStateStore::install(nullptr);
        m_state.reset();
    }

    // A fresh engine over an empty keyring: nothing connected.
    Q_INVOKABLE QObject* newEngine()
    {
        m_engine.reset();
        m_keychain = std::make_unique<MemoryKeychainStore>();
        KeychainStore::install(m_keychain.get());
        // What the process learnt of the last keyring's keys does not hold for the new one.
        ProviderCredentials::resetCachesForTesting();
        m_engine = std::make_unique<AgentEngine>();
        // Handed to QML without a parent, it would be QML's to collect.
        QQmlEngine::setObjectOwnership(m_engine.get(), QQmlEngine::CppOwnership);
        return m_engine.get();
    }
    Q_INVOKABLE bool connectProvider(const QString& id)
    {
        return m_engine && m_engine->setProviderAPIKey(QStringLiteral("sk-test-key"), id);
    }
    Q_INVOKABLE void setReduceMotion(bool on) { m_appearance->setReduceMotion(on); }

    // A dictation session the test drives through the calls below, and a read-aloud service that
    // records what it is asked; both live until the next ones are made.
    Q_INVOKABLE QObject* newDictation()
    {
        m_dictation = std::make_unique<FakeDictation>();
        QQmlEngine::setObjectOwnership(m_dictation.get(), QQmlEngine::CppOwnership);
        return m_dictation.get();
    }
    Q_INVOKABLE void dictationRecording(bool recording) { m_dictation->setRecording(recording); }
    Q_INVOKABLE void dictationHeard(const QString& transcript) { m_dictation->setTranscript(transcript); }
    Q_INVOKABLE void dictationCompleted(const QVariant& text) { m_dictation->setCompleted(text); }
    Q_INVOKABLE QObject* newReadAloud()
    {
        m_readAloud = std::make_unique<FakeReadAloudService>();
        QQmlEngine::setObjectOwnership(m_readAloud.get(), QQmlEngine::CppOwnership);
        return m_readAloud.get();
    }
    Q_INVOKABLE QStringList readAloudCalls() const { return m_readAloud ? m_readAloud->calls : QStringList(); }

    // A conversation in the current engine: each entry {role, text, tools: [{summary, status}],
    // images: count of decodable PNGs, brokenImages, files: count of text files}.
    Q_INVOKABLE void seed(const QVariantList& entries)
    {
        SavedConversation conversation;
        for (const QVariant& value : entries) {
            const QVariantMap entry = value.toMap();
            ChatMessage message;
            message.role = chatRoleFromRawValue(entry.value(QStringLiteral("role")).toString()).value_or(ChatRole::User);
            message.text = entry.value(QStringLiteral("text")).toString();
            for (const QVariant& tool : entry.value(QStringLiteral("tools")).toList()) {
                const QVariantMap t = tool.toMap();
                ToolEvent event;
                event.name = QStringLiteral("calculator");
                event.summary = t.value(QStringLiteral("summary")).toString();
                event.status = toolEventStatusFromRawValue(t.value(QStringLiteral("status")).toString()).value_or(ToolEvent::Status::Success);
                message.toolEvents.append(event);
            }
            for (int i = 0; i < entry.value(QStringLiteral("images")).toInt(); ++i)
                message.attachments.append(Attachment{QUuid::createUuid(), QStringLiteral("photo.png"), QStringLiteral("image/png"), png(QSize(400 + 200 * i, 300))});
            for (int i = 0; i < entry.value(QStringLiteral("brokenImages")).toInt(); ++i)
                message.attachments.append(Attachment{QUuid::createUuid(), QStringLiteral("broken.png"), QStringLiteral("image/png"), QByteArray("not an image")});
            for (int i = 0; i < entry.value(QStringLiteral("files")).toInt(); ++i)
                message.attachments.append(Attachment{QUuid::createUuid(), QStringLiteral("notes.txt"), QStringLiteral("text/plain"), QByteArray("notes")});
            conversation.transcript.append(message);
        }
        m_engine->load(conversation);
    }
    Q_INVOKABLE void setText(int row, const QString& text) { m_engine->transcriptModel()->setText(row, text); }
    // As the engine publishes a streaming reply: what is new, added to the row's text.
    Q_INVOKABLE bool appendText(int row, const QString& added)
    {
        TranscriptModel* transcript = m_engine->transcriptModel();
        return row < transcript->count() && transcript->appendText(row, transcript->messages().at(row).text.size(), added);
    }
    Q_INVOKABLE void setFeedback(int row, const QString& feedback)
    {
        m_engine->setFeedback(responseFeedbackFromRawValue(feedback), m_engine->transcript().at(row).id);
    }

    // A server on 127.0.0.1 that records the path of every request and never answers: a
    // reply's text must make no request to it, and a run sent to it stays in flight.
    Q_INVOKABLE int listeningPort()
    {
        if (!m_server.isListening()) {
            m_server.listen(QHostAddress::LocalHost);
            QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
                while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                        if (socket->property("seen").toBool() || !socket->canReadLine())
                            return;
                        socket->setProperty("seen", true);
                        m_requests << QString::fromUtf8(socket->readLine().split(' ').value(1));
                    });
                }
            });
        }
        return m_server.serverPort();
    }
    Q_INVOKABLE QStringList requests() const { return m_requests; }
    Q_INVOKABLE void clearRequests() { m_requests.clear(); }
    // Sends a message to the silent server, so the engine runs until cancelled.
    Q_INVOKABLE bool startHangingRun()
    {
        m_engine->setCustomBaseURL(QStringLiteral("http://127.0.0.1:%1/v1").arg(listeningPort()));
        m_engine->setProviderAPIKey(QStringLiteral("sk-test-key"), QStringLiteral("custom"));
        m_engine->setActiveProviderID(QStringLiteral("custom"));
        return m_engine->send(QStringLiteral("Keep going"));
    }
    // The blocks of a finished reply, as the transcript hands them to its rows.
    Q_INVOKABLE QObject* blocks(const QString& text) { return new MarkdownBlockModel(text, this); }
    Q_INVOKABLE QString clipboardText() const { return QGuiApplication::clipboard()->text(); }
    Q_INVOKABLE QString redacted(const QString& text) const { return SecretRedactor::redact(text); }

    // What quitting and starting again does to the window's state: the store writes what it
    // holds and goes away, and a new one reads the file. Call it with no chat view alive.
    Q_INVOKABLE void restart()
    {
        SceneStateStore::install(nullptr);
        m_state.reset();
        openState();
    }
    Q_INVOKABLE bool stateFileExists() const { return QFile::exists(m_statePath); }

    // Files to pick, in a folder of their own: a text file, and a small picture.
    Q_INVOKABLE QUrl writeFile(const QString& name, const QString& text)
    {
        QFile file(m_files.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(text.toUtf8());
        return QUrl::fromLocalFile(file.fileName());
    }
    Q_INVOKABLE QUrl writePhoto(const QString& name)
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = m_files.filePath(name);
        return image.save(path, "png") ? QUrl::fromLocalFile(path) : QUrl();
    }
    Q_INVOKABLE QUrl filesFolder() const { return QUrl::fromLocalFile(m_files.path()); }

private:
    static QByteArray png(QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(90, 140, 200));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    void openState()
    {
        m_state = std::make_unique<JsonSceneStateStore>(m_statePath);
        SceneStateStore::install(m_state.get());
    }

    FakeSystemAppearance* m_appearance;
    QString m_statePath;
    std::unique_ptr<JsonSceneStateStore> m_state;
    std::unique_ptr<MemoryKeychainStore> m_keychain;
    std::unique_ptr<AgentEngine> m_engine;
    std::unique_ptr<FakeDictation> m_dictation;
    std::unique_ptr<FakeReadAloudService> m_readAloud;
    QTemporaryDir m_files;
    QTcpServer m_server;
    QStringList m_requests;
};

class ChatQuickTestSetup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        keepNetworkOnLoopback();
        AppPaths::setTestRoot(m_root.path());
        PreferenceStore::install(&m_preferences);
        m_appearance = std::make_unique<FakeSystemAppearance>(&m_preferences);
        m_appearance->setColorScheme(SystemAppearance::ColorScheme::light);
        m_theme = std::make_unique<QuorTheme>(nullptr, m_appearance.get());
        QuorTheme::install(m_theme.get());
        m_helper = std::make_unique<ChatTest>(m_appearance.get(), JsonSceneStateStore::defaultPath());
    }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        engine->addImportPath(QStringLiteral(QUORSPAN_QML_IMPORT_DIR));
        qmlRegisterSingletonInstance("Quorspan.ChatTest", 1, 0, "ChatTest", m_helper.get());
        qmlRegisterSingletonInstance("Quorspan.ChatTest", 1, 0, "RendererRebuilds", &m_rebuilds);
    }
    void cleanupTestCase()
    {
        m_helper->shutDown();
        QuorTheme::install(nullptr);
        PreferenceStore::install(nullptr);
        AppPaths::setTestRoot(QString());
    }

private:
    QTemporaryDir m_root;
    PreferenceStore m_preferences;
    std::unique_ptr<FakeSystemAppearance> m_appearance;
    std::unique_ptr<QuorTheme> m_theme;
    std::unique_ptr<ChatTest> m_helper;
    RendererRebuilds m_rebuilds;
};

QUICK_TEST_MAIN_WITH_SETUP(chat, ChatQuickTestSetup)

#include "ChatQuickTest.moc"
