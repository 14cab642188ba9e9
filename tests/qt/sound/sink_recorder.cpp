// Records a sound sink for the real-sink test and the cue onset benchmark,
// and finds in the recording when and how each cue sounded.
//
//   sink_recorder record RAW ARRIVALS
//       Reads 16-bit mono samples from stdin (the pipe a PulseAudio pipe sink
//       writes) until it ends, and writes them to RAW. ARRIVALS gets one
//       line per read: the steady clock in nanoseconds when the read
//       returned, and how many samples had arrived by then.
//   sink_recorder check RAW ARRIVALS REQUESTS CUE_FOLDER
//       REQUESTS holds "CUE NANOSECONDS PLAY_MS" lines, the moments the cues
//       were asked for (cue_probe schedule). Fails unless every cue sounded
//       whole, each after the one before, and none was lost or badly late
//       (see kLateMs).
//   sink_recorder figures RAW ARRIVALS REQUESTS CUE_FOLDER
//       The same table, then the onset (request to first sample at the sink)
//       by the silence before each cue: count, median and largest. Decides
//       nothing.
//
// How the recording is put on the requests' clock: both programs read the
// same steady clock, and every read of the recording is stamped with it. The
// pipe sink, paced by the system clock, writes each block into the pipe as
// it plays it, so the stamp of the read that delivered a sample is when the
// sink played it, late by the pipe's delivery. A pipe cannot be rewound, so
// the recording holds exactly what the sink played. The sink writes only
// while it runs: while it is suspended the recording has no samples, and
// none are missed, since a suspended sink plays nothing. (A recorder on a
// sink's monitor, as parec would be, would itself keep the sink from
// suspending.)
//
// Where a cue sounded: the first place after the request where the
// recording holds the cue's samples one for one (within the rounding of the
// sound path), allowing stretches of silence inside it: a sound server
// starved by a busy machine lets a stream run dry and goes on with the
// rest later, which is the machine's doing, not the player's. A cue is
// whole when every one of its samples is found so, in order.

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <map>
#include <optional>
#include <vector>

#include "wav_file.h"

namespace porukamin::testing {
namespace {

constexpr int kRate = 48000;
// A cue that starts this late, or whose breaks add up to it, was waiting on something other than
// the sound server's scheduling: a stream set up again after a silence, a block the sink rendered
// ahead while it had nothing to play. A busy machine delays a running stream by tens of
// milliseconds (36 ms was the worst seen under a full build); a cue lost or a second late, as a
// reopened device gave, is far beyond. Onset figures against the 30 ms goal are the benchmark's.
constexpr double kLateMs = 250.0;
// A cue is looked for this long after its request; not found by then, it
// was lost.
constexpr int kSearchMs = 1500;
// The sound path's conversions may round a sample by one or two steps.
constexpr int kSameSample = 2;
// The first samples of a cue must sound without a break, so that the
// silence before a cue is not taken for a break inside it.
constexpr std::size_t kUnbrokenStart = 32;
// A cue cut by the next request sounds until about then, give or take the
// two cues' onsets.
constexpr long long kCutMarginMs = 50;
// Samples that may differ from the file's, as a share of the cue: a few
// around the edges of a break.
constexpr double kStraySamples = 0.01;

struct Arrival {
    long long ns;
    long long samples;  // arrived by then, counted from the start
};

struct Request {
    QString cue;
    long long ns;
    double play_ms;  // how long the Play call took
};

long long SteadyNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

int Record(const QString& raw_path, const QString& arrivals_path) {
    std::vector<char> raw;
    std::vector<Arrival> arrivals;
    // Small reads keep each arrival close to the moment its samples came.
    char buffer[480];
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        raw.insert(raw.end(), buffer, buffer + got);
        arrivals.push_back({SteadyNs(), static_cast<long long>(raw.size() / 2)});
    }
    QFile raw_file(raw_path);
    QFile arrivals_file(arrivals_path);
    if (!raw_file.open(QIODevice::WriteOnly) || !arrivals_file.open(QIODevice::WriteOnly)) {
        return 1;
    }
    raw_file.write(raw.data(), static_cast<qint64>(raw.size()));
    QTextStream out(&arrivals_file);
    for (const Arrival& arrival : arrivals) {
        out << arrival.ns << ' ' << arrival.samples << '\n';
    }
    return 0;
}

std::vector<std::int16_t> ReadRaw(const QString& path) {
    QFile file(path);
    std::vector<std::int16_t> samples;
    if (!file.open(QIODevice::ReadOnly)) {
        return samples;
    }
    const QByteArray bytes = file.readAll();
    samples.resize(static_cast<std::size_t>(bytes.size() / 2));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto lo = static_cast<unsigned char>(bytes[static_cast<qsizetype>(2 * i)]);
        const auto hi = static_cast<unsigned char>(bytes[static_cast<qsizetype>(2 * i + 1)]);
        samples[i] = static_cast<std::int16_t>(lo | (hi << 8));
    }
    return samples;
}

template <typename Row>
std::vector<Row> ReadRows(const QString& path) {
    QFile file(path);
    std::vector<Row> rows;
    if (!file.open(QIODevice::ReadOnly)) {
        return rows;
    }
    QTextStream in(&file);
    while (!in.atEnd()) {
        Row row{};
        in >> row;
        if (in.status() != QTextStream::Ok) {
            break;
        }
        rows.push_back(row);
        in.skipWhiteSpace();
    }
    return rows;
}

QTextStream& operator>>(QTextStream& in, Arrival& arrival) {
    return in >> arrival.ns >> arrival.samples;
}

QTextStream& operator>>(QTextStream& in, Request& request) {
    return in >> request.cue >> request.ns >> request.play_ms;
}

// Index of the first arrival at or after ns.
std::size_t ArrivalAtOrAfter(const std::vector<Arrival>& arrivals, long long ns) {
    return static_cast<std::size_t>(
        std::lower_bound(arrivals.begin(), arrivals.end(), ns,
                         [](const Arrival& a, long long t) { return a.ns < t; }) -
        arrivals.begin());
}

// When the sample arrived: the first read that had delivered it.
long long ArrivalOf(const std::vector<Arrival>& arrivals, long long sample) {
    const auto it = std::upper_bound(arrivals.begin(), arrivals.end(), sample,
                                     [](long long s, const Arrival& a) { return s < a.samples; });
    return it == arrivals.end() ? arrivals.back().ns : it->ns;
}

bool Same(std::int16_t recorded, std::int16_t expected) {
    return std::abs(recorded - expected) <= kSameSample;
}

struct Sounding {
    bool found = false;
    long long start = -1;  // sample of the recording where the cue begins
    long long end = -1;    // one past its last sample
    long long silent = 0;  // samples of silence inside it
};

// The cue laid over the recording from start: each recorded sample is the
// cue's next one or, once the cue has begun, silence inside it.
Sounding SoundingAt(const std::vector<std::int16_t>& recording,
                    const std::vector<std::int16_t>& cue, long long start) {
    const auto stray_budget =
        static_cast<long long>(kStraySamples * static_cast<double>(cue.size()));
    const auto size = static_cast<long long>(recording.size());
    // Not found once the breaks add up to more than the search allows.
    const long long silent_budget = kRate * kSearchMs / 1000;
    long long r = start;
    long long stray = 0;
    Sounding sounding{false, start, -1, 0};
    // Where the recording fell silent last, in case it stays so: a starved
    // server may drop the last few samples of a cue.
    long long silent_from = -1;
    long long silent_before = 0;  // breaks counted before it
    std::size_t c = 0;
    for (; c < cue.size(); ++r) {
        if (r >= size) {
            break;
        }
        const std::int16_t got = recording[static_cast<std::size_t>(r)];
        if (Same(got, cue[c])) {
            ++c;
            silent_from = -1;
        } else if (c >= kUnbrokenStart && Same(got, 0)) {
            if (silent_from < 0) {
                silent_from = r;
                silent_before = sounding.silent;
            }
            if (++sounding.silent > silent_budget) {
                break;
            }
        } else if (c >= kUnbrokenStart && ++stray <= stray_budget) {
            ++c;
            silent_from = -1;
        } else {
            return {};
        }
    }
    if (c < cue.size()) {
        // Ran out: whole only if what is missing fits the strays' share.
        if (static_cast<long long>(cue.size() - c) > stray_budget - stray) {
            return {};
        }
        if (silent_from >= 0) {
            // The silence after the cue is not inside it.
            r = silent_from;
            sounding.silent = silent_before;
        }
    }
    sounding.found = true;
    sounding.end = r;
    return sounding;
}

Sounding FindCue(const std::vector<std::int16_t>& recording, const std::vector<std::int16_t>& cue,
                 long long from) {
    const long long to = std::min<long long>(from + kRate * kSearchMs / 1000,
                                             static_cast<long long>(recording.size()));
    for (long long start = from; start < to; ++start) {
        if (!Same(recording[static_cast<std::size_t>(start)], cue.front())) {
            continue;
        }
        Sounding sounding = SoundingAt(recording, cue, start);
        if (sounding.found) {
            return sounding;
        }
    }
    return {};
}

struct Heard {
    QString cue;
    double request_ms;  // since the first request
    double play_ms;     // how long the Play call took
    double silence_ms;  // since the cue before ended; -1 for the first
    bool found;
    bool after_previous;  // began after the cue before had ended
    double onset_ms;      // request to the first sample at the sink
    double breaks_ms;     // silence inside the cue
};

std::optional<std::vector<Heard>> Listen(const QString& raw_path, const QString& arrivals_path,
                                         const QString& requests_path, const QString& cue_folder) {
    const std::vector<std::int16_t> recording = ReadRaw(raw_path);
    const std::vector<Arrival> arrivals = ReadRows<Arrival>(arrivals_path);
    const std::vector<Request> requests = ReadRows<Request>(requests_path);
    if (recording.empty() || arrivals.empty() || requests.empty()) {
        std::printf("FAIL: nothing recorded or requested\n");
        return std::nullopt;
    }
    std::vector<Heard> heard;
    long long previous_end = 0;
    double previous_end_ms = 0;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const Request& request = requests[i];
        const std::optional<MonoPcm16> pcm =
            ReadMonoPcm16(QDir(cue_folder).filePath(request.cue + QStringLiteral(".wav")));
        if (!pcm || pcm->rate != kRate || pcm->samples.empty()) {
            std::printf("FAIL: %s is not a 16-bit mono %d Hz file\n", qPrintable(request.cue),
                        kRate);
            return std::nullopt;
        }
        std::vector<std::int16_t> cue = pcm->samples;
        // A later request cuts the cue: only what is sure to play before it
        // is looked for.
        if (i + 1 < requests.size()) {
            const long long room = (requests[i + 1].ns - request.ns) / 1000000 - kCutMarginMs;
            cue.resize(std::clamp<std::size_t>(
                static_cast<std::size_t>(std::max(0LL, room)) * kRate / 1000, kUnbrokenStart,
                cue.size()));
        }
        // Samples that arrived before the request cannot hold the cue.
        const std::size_t first = ArrivalAtOrAfter(arrivals, request.ns);
        const long long from = first == 0 ? 0 : arrivals[first - 1].samples;
        const Sounding sounding = FindCue(recording, cue, from);
        const double request_ms = (request.ns - requests.front().ns) / 1e6;
        heard.push_back(
            {request.cue, request_ms, request.play_ms,
             heard.empty() ? -1 : request_ms - previous_end_ms, sounding.found,
             sounding.found && sounding.start >= previous_end,
             sounding.found ? (ArrivalOf(arrivals, sounding.start) - request.ns) / 1e6 : -1,
             sounding.silent * 1000.0 / kRate});
        if (sounding.found) {
            previous_end = sounding.end;
        }
        previous_end_ms = request_ms + pcm->Ms();
    }
    return heard;
}

// Started late, or broken by silence inside it, by more than a machine's
// busy moments can explain.
bool Late(const Heard& cue) {
    return cue.onset_ms + cue.breaks_ms > kLateMs;
}

void PrintTable(const std::vector<Heard>& heard, bool verdicts) {
    std::printf("cue  request(ms)  silence(ms)  play(ms)  onset(ms)  breaks(ms)\n");
    for (const Heard& cue : heard) {
        const char* verdict = "";
        if (verdicts && !cue.found) {
            verdict = "  FAIL: not found whole";
        } else if (verdicts && Late(cue)) {
            verdict = "  FAIL: late";
        } else if (verdicts && !cue.after_previous) {
            verdict = "  FAIL: before the cue before had ended";
        }
        std::printf("%s  %11.1f  %11.1f  %8.1f  %9.1f  %10.1f%s\n", qPrintable(cue.cue),
                    cue.request_ms, cue.silence_ms, cue.play_ms, cue.onset_ms, cue.breaks_ms,
                    verdict);
    }
}

int Check(const std::vector<Heard>& heard) {
    PrintTable(heard, true);
    const bool all_well = std::all_of(heard.begin(), heard.end(), [](const Heard& cue) {
        return cue.found && !Late(cue) && cue.after_previous;
    });
    return all_well ? 0 : 1;
}

// The silence before a cue, to the tenth of a second; the first cue after
// the device opened is a case of its own.
QString SilenceGroup(const Heard& cue) {
    if (cue.silence_ms < 0) {
        return QStringLiteral("first cue");
    }
    return QStringLiteral("after %1 s").arg(std::round(cue.silence_ms / 100) / 10, 0, 'f', 1);
}

struct Group {
    QString name;
    std::vector<double> onsets;  // -1 for a cue not found
    int broken = 0;              // cues with silence inside
    double largest_breaks = 0;
};

int Figures(const std::vector<Heard>& heard) {
    PrintTable(heard, false);
    std::map<double, Group> groups;
    for (const Heard& cue : heard) {
        Group& group = groups[cue.silence_ms < 0 ? -1 : std::round(cue.silence_ms / 100)];
        group.name = SilenceGroup(cue);
        group.onsets.push_back(cue.found ? cue.onset_ms : -1);
        group.broken += cue.breaks_ms > 0 ? 1 : 0;
        group.largest_breaks = std::max(group.largest_breaks, cue.breaks_ms);
    }
    std::printf(
        "\nonset, request to first sample at the sink (ms); broken: cues with\n"
        "silence inside (a stream that ran dry), and the most silence inside one cue (ms)\n");
    std::printf("%-12s %5s %5s %8s %8s %7s %8s\n", "silence", "cues", "lost", "median", "largest",
                "broken", "breaks");
    for (const auto& [key, group] : groups) {
        std::vector<double> found;
        std::copy_if(group.onsets.begin(), group.onsets.end(), std::back_inserter(found),
                     [](double ms) { return ms >= 0; });
        std::sort(found.begin(), found.end());
        const auto lost = static_cast<int>(group.onsets.size() - found.size());
        const std::size_t n = found.size();
        const double median =
            n == 0 ? -1 : (n % 2 == 1 ? found[n / 2] : (found[n / 2 - 1] + found[n / 2]) / 2);
        std::printf("%-12s %5zu %5d %8.1f %8.1f %7d %8.1f\n", qPrintable(group.name),
                    group.onsets.size(), lost, median, n == 0 ? -1 : found.back(), group.broken,
                    group.largest_breaks);
    }
    return 0;
}

}  // namespace
}  // namespace porukamin::testing

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("record")) {
        return porukamin::testing::Record(args[1], args[2]);
    }
    const bool check = args.size() == 5 && args[0] == QLatin1String("check");
    if (check || (args.size() == 5 && args[0] == QLatin1String("figures"))) {
        const auto heard = porukamin::testing::Listen(args[1], args[2], args[3], args[4]);
        if (!heard) {
            return 1;
        }
        return check ? porukamin::testing::Check(*heard) : porukamin::testing::Figures(*heard);
    }
    std::fprintf(stderr,
                 "usage: sink_recorder record RAW ARRIVALS\n"
                 "       sink_recorder check|figures RAW ARRIVALS REQUESTS CUE_FOLDER\n");
    return 2;
}
