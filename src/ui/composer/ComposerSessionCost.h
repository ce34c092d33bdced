#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The texts and bar of the session cost strip: the cost in US dollars in the current locale with
// 3 fraction digits, the cap (0 or less: none) with 0 to 3, and the warning at 90 % of the cap.
class ComposerSessionCost : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double sessionCostUSD READ sessionCostUSD WRITE setSessionCostUSD NOTIFY changed)
    Q_PROPERTY(double spendCapUSD READ spendCapUSD WRITE setSpendCapUSD NOTIFY changed)
    Q_PROPERTY(QString formattedSessionCost READ formattedSessionCost NOTIFY changed)
    Q_PROPERTY(QString costLabel READ costLabel NOTIFY changed)
    Q_PROPERTY(QString accessibilityLabel READ accessibilityLabel NOTIFY changed)
    Q_PROPERTY(bool hasCap READ hasCap NOTIFY changed)
    Q_PROPERTY(bool nearCap READ nearCap NOTIFY changed)
    Q_PROPERTY(double fraction READ fraction NOTIFY changed)

public:
    explicit ComposerSessionCost(QObject* parent = nullptr);

    double sessionCostUSD() const { return m_cost; }
    void setSessionCostUSD(double cost);
    double spendCapUSD() const { return m_cap; }
    void setSpendCapUSD(double cap);

    QString formattedSessionCost() const;
    QString capText() const;
    QString costLabel() const;
    QString accessibilityLabel() const;
    bool hasCap() const { return m_cap > 0; }
    // At or above 90 % of a set cap: the label and the bar turn orange.
    bool nearCap() const { return hasCap() && m_cost >= 0.9 * m_cap; }
    // Cost over cap, within 0...1; 0 without a cap.
    double fraction() const;

signals:
    void changed();

private:
    double m_cost = 0;
    double m_cap = 0;
};
