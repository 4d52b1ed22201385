#include "app/paint_pacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

PaintPacer::PaintPacer(QWidget* window, int intervalMs)
    : QObject(window), window_(window), intervalMs_(intervalMs)
{
    held_.setSingleShot(true);
    held_.setTimerType(Qt::PreciseTimer);
    connect(&held_, &QTimer::timeout, this, &PaintPacer::paintHeldChanges);
    window->installEventFilter(this);
}

// Every paint of a top-level widget and its children starts with an UpdateRequest to it.
bool PaintPacer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_ || event->type() != QEvent::UpdateRequest)
        return false;
    if (!sincePaint_.isValid() || sincePaint_.elapsed() >= intervalMs_) {
        sincePaint_.start();
        return false;
    }
    if (!held_.isActive())
        held_.start(int(intervalMs_ - sincePaint_.elapsed()));
    return true;   // the changes stay marked and are painted by paintHeldChanges
}

void PaintPacer::paintHeldChanges()
{
    QCoreApplication::postEvent(window_, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}
