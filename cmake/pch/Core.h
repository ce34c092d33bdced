// Headers that most of our files include, compiled once per target (target_precompile_headers)
// instead of once per file. Only what the target can see is taken.
#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#if __has_include(<QCoro/QCoroTask>)
#include <QCoro/QCoroTask>
#endif
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
