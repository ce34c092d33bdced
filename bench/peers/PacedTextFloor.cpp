// The floor for the paced reply benchmark: a bare Qt Quick window that reads an OpenAI-compatible
// stream and shows its text as a plain list of paragraphs, the last one growing, following its
// end, refreshed at most 30 times a second, with a text field below that takes keys. What a window
// must at least spend to show a reply growing at that pace.
//
// Run: PacedTextFloor --url=<chat completions URL> [--marker=<text the request's message holds>]
// Prints "field <x> <y>" (where to click to focus the field) once the window shows, "streaming"
// at the first byte, "ended" at the last, then "floor cpu% <n>" (the process's CPU from the first
// byte to the last, in % of a core), "floor fps <n>" (frames a second over the same span),
// "floor typed <n>" (the characters its field took) and "floor rss-end-mb <n>", and exits.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringListModel>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

double rssMB()
{
    FILE* statm = std::fopen("/proc/self/statm", "r");
    long size = 0, resident = 0;
    if (!statm)
        return -1;
    const int read = std::fscanf(statm, "%ld %ld", &size, &resident);
    std::fclose(statm);
    return read == 2 ? double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : -1;
}

const char* const Window = R"(
import QtQuick
Window {
    width: 1180; height: 760; visible: true; color: "white"
    ListView {
        id: list
        objectName: "paragraphs"
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: field.top; margins: 24 }
        spacing: 12
        clip: true
        model: paragraphs
        delegate: Text {
            required property string display
            width: ListView.view.width
            text: display
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            font.pixelSize: 15
        }
        onCountChanged: Qt.callLater(list.positionViewAtEnd)
        onContentHeightChanged: Qt.callLater(list.positionViewAtEnd)
    }
    Rectangle {
        id: field
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 24 }
        height: 80; radius: 12; border.color: "#888"
        TextEdit {
            objectName: "field"
            anchors.fill: parent; anchors.margins: 12
            wrapMode: TextEdit.Wrap
            font.pixelSize: 15
            // Every character it took, over the clears of the follow-up.
            property int typed: 0
            property int lastLength: 0
            onTextChanged: {
                if (length > lastLength)
                    typed += length - lastLength;
                lastLength = length;
            }
        }
    }
}
)";
} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QString url, marker;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith(QLatin1String("--url=")))
            url = a.mid(6);
        else if (a.startsWith(QLatin1String("--marker=")))
            marker = a.mid(9);
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QStringListModel paragraphs(QStringList{QString()});
    // Glyphs drawn as the window draws them, by the font system: the cheapest way this platform
    // has, so both pay the same for each glyph.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("paragraphs"), &paragraphs);
    engine.loadData(Window);
    if (engine.rootObjects().isEmpty())
        return 1;
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());

    // The text so far, and how much of it the list already holds as settled paragraphs.
    QString text;
    qsizetype settled = 0;
    bool refreshDue = false;
    QElapsedTimer sinceRefresh;
    const auto refresh = [&] {
        refreshDue = false;
        sinceRefresh.start();
        for (qsizetype cut = text.indexOf(QLatin1String("\n\n"), settled); cut >= 0; cut = text.indexOf(QLatin1String("\n\n"), settled)) {
            paragraphs.setData(paragraphs.index(paragraphs.rowCount() - 1), text.mid(settled, cut - settled));
            paragraphs.insertRows(paragraphs.rowCount(), 1);
            settled = cut + 2;
        }
        paragraphs.setData(paragraphs.index(paragraphs.rowCount() - 1), text.mid(settled));
    };
    QTimer refreshLater;
    refreshLater.setSingleShot(true);
    QObject::connect(&refreshLater, &QTimer::timeout, refresh);

    QNetworkAccessManager network;
    QNetworkReply* reply = nullptr;
    QByteArray pending;
    double cpuAtStart = -1, startMs = -1;
    // Counted where the frame is swapped, which is the render thread's where there is one.
    std::atomic<int> frames{0};
    int framesAtStart = 0;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { ++frames; }, Qt::DirectConnection);
    QElapsedTimer clock;
    clock.start();
    const auto start = [&] {
        QNetworkRequest request{QUrl(url)};
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        const QJsonObject message{{"role", "user"}, {"content", QStringLiteral("Write the long guide. ") + marker}};
        const QJsonObject body{{"model", "bench-model"}, {"stream", true}, {"messages", QJsonArray{message}}};
        reply = network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
        QObject::connect(reply, &QIODevice::readyRead, [&] {
            if (cpuAtStart < 0) {
                cpuAtStart = cpuMs();
                startMs = double(clock.elapsed());
                framesAtStart = frames;
                std::printf("streaming\n");
                std::printf("floor rss-start-mb %.2f\n", rssMB());
            }
            pending += reply->readAll();
            qsizetype end;
            while ((end = pending.indexOf("\n\n")) >= 0) {
                const QByteArray event = pending.left(end);
                pending.remove(0, end + 2);
                if (!event.startsWith("data: ") || event == "data: [DONE]")
                    continue;
                const QJsonObject delta = QJsonDocument::fromJson(event.mid(6)).object().value(QLatin1String("choices")).toArray()
                                              .at(0).toObject().value(QLatin1String("delta")).toObject();
                text += delta.value(QLatin1String("content")).toString();
            }
            // At most 30 refreshes a second, the last one always made.
            if (!refreshDue) {
                refreshDue = true;
                refreshLater.start(int(std::max<qint64>(0, 1000 / 30 - (sinceRefresh.isValid() ? sinceRefresh.elapsed() : 1000))));
            }
        });
        QObject::connect(reply, &QNetworkReply::finished, [&] {
            refresh();
            const double wall = double(clock.elapsed()) - startMs;
            std::printf("ended\n");
            // A second for the last frames, then the figures.
            QTimer::singleShot(1000, &app, [&, wall] {
                std::printf("floor cpu%% %.2f\n", (cpuMs() - cpuAtStart) / std::max(1.0, wall + 1000) * 100);
                std::printf("floor fps %.2f\n", (frames - framesAtStart) * 1000.0 / std::max(1.0, wall + 1000));
                std::printf("floor characters %lld\n", qlonglong(text.size()));
                // What the keys typed: a floor that took none drew fewer frames than it should.
                if (QQuickItem* field = window->findChild<QQuickItem*>(QStringLiteral("field")))
                    std::printf("floor typed %d\n", field->property("typed").toInt());
                std::printf("floor rss-end-mb %.2f\n", rssMB());
                app.quit();
            });
        });
    };
    // Once the window shows: where its field is, and the request a moment after the click on it.
    QTimer::singleShot(1500, &app, [&] {
        QQuickItem* field = nullptr;
        for (QList<QQuickItem*> queue{window->contentItem()}; !queue.isEmpty() && !field;) {
            QQuickItem* item = queue.takeFirst();
            if (item->objectName() == QLatin1String("field"))
                field = item;
            queue.append(item->childItems());
        }
        const QPoint at = field ? field->mapToGlobal(QPointF(field->width() / 2, field->height() / 2)).toPoint() : QPoint();
        std::printf("field %d %d\n", at.x(), at.y());
        QTimer::singleShot(2000, &app, start);
    });
    return app.exec();
}
