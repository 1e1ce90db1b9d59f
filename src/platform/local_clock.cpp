#include "platform/local_clock.h"

#include <ctime>

namespace corvane {

PacketTime localPacketTimeAt(long long seconds, int millisecond) {
    // localtime_r is costly; frames arrive many per second, so the broken-down time of the last
    // second seen on this thread is kept and only the milliseconds change within it.
    // The flag, not a sentinel second: every second (1969-12-31 23:59:59 UTC too) is a real time.
    thread_local bool haveCached = false;
    thread_local long long cachedSecond = 0;
    thread_local PacketTime cached;
    if (!haveCached || seconds != cachedSecond) {
        std::time_t t = static_cast<std::time_t>(seconds);
        std::tm tm{};
        localtime_r(&t, &tm);
        cached.year = static_cast<std::uint16_t>(tm.tm_year + 1900);
        cached.month = static_cast<std::uint16_t>(tm.tm_mon + 1);
        cached.dayOfWeek = static_cast<std::uint16_t>(tm.tm_wday);
        cached.day = static_cast<std::uint16_t>(tm.tm_mday);
        cached.hour = static_cast<std::uint16_t>(tm.tm_hour);
        cached.minute = static_cast<std::uint16_t>(tm.tm_min);
        cached.second = static_cast<std::uint16_t>(tm.tm_sec);
        cachedSecond = seconds;
        haveCached = true;
    }
    PacketTime out = cached;
    out.millisecond = static_cast<std::uint16_t>(millisecond);
    return out;
}

PacketTime localPacketTime() {
    std::timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return localPacketTimeAt(ts.tv_sec, static_cast<int>(ts.tv_nsec / 1000000));
}

long long epochOfLocalPacketTime(const PacketTime& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    tm.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&tm));
}

}  // namespace corvane
