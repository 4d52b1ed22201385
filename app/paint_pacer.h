#pragma once
// Holds a top-level window to at most one paint per interval. A bulk transfer changes the
// bars, counts and list of its window with every message; painting each change cost more than
// storing the replies. Changes made meanwhile are painted together when the interval is over.
// Paints asked for at once (a progress bar's new value) wait the same way.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QWidget;

class PaintPacer : public QObject {
public:
    PaintPacer(QWidget* window, int intervalMs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintHeldChanges();

    QWidget* window_;
    int intervalMs_;
    QElapsedTimer sincePaint_;
    QTimer held_;
};
