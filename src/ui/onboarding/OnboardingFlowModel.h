#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AgentEngine;

// First run's state: which of the three pages shows, the legal box, the document being previewed
// and the connect sheet. Nothing of it is saved, so a restart begins at the welcome page with the
// box clear. Finishing is the only way out, and only with the box ticked.
class OnboardingFlowModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* engine READ engineObject WRITE setEngineObject NOTIFY engineChanged)
    Q_PROPERTY(int page READ page NOTIFY pageChanged)
    Q_PROPERTY(int pageCount READ pageCount CONSTANT)
    Q_PROPERTY(bool acceptedLegal READ acceptedLegal WRITE setAcceptedLegal NOTIFY acceptedLegalChanged)
    // A Legal.LegalDocument value, or -1 while no document is previewed.
    Q_PROPERTY(int legalPreview READ legalPreview WRITE setLegalPreview NOTIFY legalPreviewChanged)
    Q_PROPERTY(bool hasLegalPreview READ hasLegalPreview NOTIFY legalPreviewChanged)
    Q_PROPERTY(bool showConnectSheet READ showConnectSheet WRITE setShowConnectSheet NOTIFY showConnectSheetChanged)
    // The system setting, bound by the view; read when each page change starts.
    Q_PROPERTY(bool reduceMotion READ reduceMotion WRITE setReduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(int pageAnimationDuration READ pageAnimationDuration NOTIFY pageAnimationDurationChanged)
    Q_PROPERTY(QString stepText READ stepText NOTIFY pageChanged)
    Q_PROPERTY(bool showsBack READ showsBack NOTIFY pageChanged)
    Q_PROPERTY(QString primaryLabel READ primaryLabel NOTIFY pageChanged)
    Q_PROPERTY(bool canAdvance READ canAdvance NOTIFY canAdvanceChanged)
public:
    static constexpr int welcomePage = 0;
    static constexpr int connectPage = 1;
    static constexpr int legalPage = 2;
    static constexpr int animationMilliseconds = 220;
    static constexpr int reducedMotionAnimationMilliseconds = 160;

    explicit OnboardingFlowModel(QObject* parent = nullptr);

    QObject* engineObject() const;
    void setEngineObject(QObject* engine);
    void setEngine(AgentEngine* engine);

    int page() const { return m_page; }
    int pageCount() const { return 3; }
    bool acceptedLegal() const { return m_acceptedLegal; }
    void setAcceptedLegal(bool accepted);
    int legalPreview() const { return m_legalPreview; }
    void setLegalPreview(int document);
    bool hasLegalPreview() const { return m_legalPreview >= 0; }
    bool showConnectSheet() const { return m_showConnectSheet; }
    void setShowConnectSheet(bool show);
    bool reduceMotion() const { return m_reduceMotion; }
    void setReduceMotion(bool reduce);
    int pageAnimationDuration() const { return m_pageAnimationDuration; }

    QString stepText() const;
    bool showsBack() const { return m_page > welcomePage; }
    QString primaryLabel() const;
    bool canAdvance() const { return m_page != legalPage || m_acceptedLegal; }

    // The primary button, Return and "Set up later": the next page, or on the legal page the
    // finish while the box is ticked.
    Q_INVOKABLE void advance();
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void clearLegalPreview() { setLegalPreview(-1); }

signals:
    void engineChanged();
    void pageChanged();
    void acceptedLegalChanged();
    void legalPreviewChanged();
    void showConnectSheetChanged();
    void reduceMotionChanged();
    void pageAnimationDurationChanged();
    void canAdvanceChanged();
    void finished();

private:
    void moveTo(int page);

    QPointer<AgentEngine> m_engine;
    int m_page = welcomePage;
    bool m_acceptedLegal = false;
    int m_legalPreview = -1;
    bool m_showConnectSheet = false;
    bool m_reduceMotion = false;
    int m_pageAnimationDuration = animationMilliseconds;
};
