// The PC clock and a monotonic counter.
#pragma once
#include <QDateTime>

#include <QList>

// The PC clock and a monotonic counter. Windows ask clock() for "now", so a
// test can fix the date and move time on without touching the machine.
namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // Milliseconds of a monotonic counter (not affected by clock changes).
    virtual qint64 monotonicMs() const = 0;
    // Sets the machine's local clock; false when it could not.
    virtual bool setSystemTime(const QDateTime& t) = 0;
    QDate today() const { return now().date(); }
};

class SystemClock : public Clock {
public:
    SystemClock();
    QDateTime now() const override;
    qint64 monotonicMs() const override;
    bool setSystemTime(const QDateTime& t) override;

private:
    qint64 origin_;
};

// The test double: a fixed time that moves only when told, and a record of
// every attempt to set the machine's clock.
class FakeClock : public Clock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 6, 15), QTime(10, 0, 0)));
    QDateTime now() const override { return now_; }
    qint64 monotonicMs() const override { return mono_; }
    bool setSystemTime(const QDateTime& t) override;
    void advanceMs(qint64 ms);
    void setNow(const QDateTime& t) { now_ = t; }
    QList<QDateTime> setCalls;

private:
    QDateTime now_;
    qint64 mono_ = 0;
};

Clock& clock();
// Installs c as the clock (nullptr: back to the system clock). Not owned.
void setClock(Clock* c);

} // namespace platform
