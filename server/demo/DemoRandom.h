#pragma once
// A small deterministic generator (splitmix64): the same seed gives the same
// demo city on every machine and compiler, unlike the standard distributions.
#include <cstdint>
#include <QString>
#include <QStringList>

class DemoRandom {
public:
    explicit DemoRandom(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // uniform in [lo, hi]
    int range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    bool chance(int percent) { return range(1, 100) <= percent; }
    const QString &pick(const QStringList &list) { return list[range(0, static_cast<int>(list.size()) - 1)]; }

private:
    std::uint64_t m_state;
};
