#pragma once

#include <QHash>
#include <QList>
#include <QtGlobal>

// A list element with an identity that is distinct within its list and survives rebuilding the
// list from the same content: the value together with how many equal values came before it.
// The position is carried beside the identity, so inserting elsewhere does not change it.
template <typename Value>
struct StableDisplayValue {
    struct ID {
        Value value;
        qsizetype occurrence = 0;

        friend bool operator==(const ID& a, const ID& b)
        {
            return a.occurrence == b.occurrence && a.value == b.value;
        }
        friend bool operator!=(const ID& a, const ID& b) { return !(a == b); }
        friend size_t qHash(const ID& id, size_t seed = 0)
        {
            return qHashMulti(seed, id.value, id.occurrence);
        }
    };

    ID id;
    qsizetype index = 0;
    Value value;
};

// Wraps each value with its identity and position, in one pass. `Value` needs operator== and
// a qHash overload.
template <typename Value>
QList<StableDisplayValue<Value>> stableDisplayValues(const QList<Value>& values)
{
    QHash<Value, qsizetype> seen;
    QList<StableDisplayValue<Value>> result;
    result.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        qsizetype& count = seen[values.at(i)];
        result.append(StableDisplayValue<Value> {{values.at(i), count}, i, values.at(i)});
        ++count;
    }
    return result;
}
