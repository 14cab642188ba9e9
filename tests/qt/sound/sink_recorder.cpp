// Records a sound sink for the real-sink test and checks when each cue
// sounded in it.
//
//   sink_recorder record RAW ARRIVALS
//       Reads 16-bit mono samples from stdin (parec's output) until it ends,
//       and writes them to RAW. ARRIVALS gets one line per read: the steady
//       clock in nanoseconds when the read returned, and how many samples
//       had arrived by then.
//   sink_recorder check RAW ARRIVALS REQUESTS CUE_FOLDER
//       REQUESTS holds "CUE NANOSECONDS PLAY_MS" lines, the moments the cues
//       were asked for (cue_probe schedule). Finds each cue in the recording and
//       fails unless every one sounds complete and starts within 30 ms of
//       its request.
//
// How the recording is put on the requests' clock: both programs read the
// same steady clock, and every read of the recording is stamped with it. The
// null sink hands each sample to its monitor when it renders it, so the
// stamp of the read that delivered a sample is when the sink played it, give
// or take a few milliseconds: later by the delivery through parec (its 5 ms
// fragments and the pipe), earlier by at most the sink's render-ahead, its
// latency, which the lowest-latency stream sets (under 3 ms for the player's
// 512-frame stream). A cue's latency is the stamp of its first sample less
// the moment it was asked for; the sink must not rewind (norewinds=1), or
// the monitor would hold samples the sink replaced.
//
// Where a cue starts: the cue file's samples are slid over the recording,
// from the last samples that arrived before the request on; the place of
// highest normalised correlation is the start. A correlation near 1 shows
// the whole cue sounded; the share of samples equal to the file's (within
// the rounding of the sound path's conversions) tells of any dropout.

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "wav_file.h"

namespace porukamin::testing {
namespace {

constexpr int kRate = 48000;
constexpr double kMaxLatencyMs = 30.0;
// A cue is looked for this long after its request.
constexpr int kSearchMs = 120;
// Below this the cue did not sound whole: cut, garbled or missing.
constexpr double kSounded = 0.9;
// The sound path's conversions may round a sample by one or two steps.
constexpr double kSameSample = 2.0;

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

std::vector<double> ReadRaw(const QString& path) {
    QFile file(path);
    std::vector<double> samples;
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

struct Match {
    long long start = -1;
    double correlation = 0;
};

double ShareEqual(const std::vector<double>& recording, const std::vector<double>& cue,
                  long long start) {
    std::size_t equal = 0;
    for (std::size_t k = 0; k < cue.size(); ++k) {
        equal += std::abs(recording[static_cast<std::size_t>(start) + k] - cue[k]) <= kSameSample;
    }
    return cue.empty() ? 0 : static_cast<double>(equal) / static_cast<double>(cue.size());
}

Match BestMatch(const std::vector<double>& recording, const std::vector<double>& cue,
                long long from, long long to) {
    double cue_energy = 0;
    for (double s : cue) {
        cue_energy += s * s;
    }
    const auto length = static_cast<long long>(cue.size());
    to = std::min(to, static_cast<long long>(recording.size()) - length);
    Match best;
    if (from > to || cue_energy == 0) {
        return best;
    }
    double window_energy = 0;
    for (long long k = 0; k < length; ++k) {
        window_energy += recording[from + k] * recording[from + k];
    }
    for (long long lag = from; lag <= to; ++lag) {
        if (lag > from) {
            const double out = recording[lag - 1];
            const double in = recording[lag + length - 1];
            window_energy = std::max(0.0, window_energy - out * out + in * in);
        }
        if (window_energy < 1) {
            continue;
        }
        double dot = 0;
        for (long long k = 0; k < length; ++k) {
            dot += recording[lag + k] * cue[k];
        }
        const double correlation = dot / std::sqrt(window_energy * cue_energy);
        if (correlation > best.correlation) {
            best = {lag, correlation};
        }
    }
    return best;
}

int Check(const QString& raw_path, const QString& arrivals_path, const QString& requests_path,
          const QString& cue_folder) {
    const std::vector<double> recording = ReadRaw(raw_path);
    const std::vector<Arrival> arrivals = ReadRows<Arrival>(arrivals_path);
    const std::vector<Request> requests = ReadRows<Request>(requests_path);
    if (recording.empty() || arrivals.empty() || requests.empty()) {
        std::printf("FAIL: nothing recorded or requested\n");
        return 1;
    }
    int failures = 0;
    std::printf("cue  request(ms)  play(ms)  latency(ms)  correlation  equal samples\n");
    for (std::size_t i = 0; i < requests.size(); ++i) {
        const Request& request = requests[i];
        const std::optional<MonoPcm16> pcm =
            ReadMonoPcm16(QDir(cue_folder).filePath(request.cue + QStringLiteral(".wav")));
        if (!pcm || pcm->rate != kRate) {
            std::printf("FAIL: %s is not a 16-bit mono %d Hz file\n", qPrintable(request.cue),
                        kRate);
            return 1;
        }
        std::vector<double> cue(pcm->samples.begin(), pcm->samples.end());
        // A later request may cut the cue; compare only what could play.
        if (i + 1 < requests.size()) {
            const long long room = (requests[i + 1].ns - request.ns) * kRate / 1000000000LL;
            cue.resize(static_cast<std::size_t>(std::min<long long>(room, cue.size())));
        }
        // Samples that arrived before the request cannot hold the cue.
        const std::size_t first = ArrivalAtOrAfter(arrivals, request.ns);
        const long long from = first == 0 ? 0 : arrivals[first - 1].samples;
        const Match match = BestMatch(recording, cue, from, from + kRate * kSearchMs / 1000);
        const double latency_ms =
            match.start < 0 ? -1 : (ArrivalOf(arrivals, match.start) - request.ns) / 1e6;
        const double request_ms = (request.ns - requests.front().ns) / 1e6;
        const double equal = match.start < 0 ? 0 : ShareEqual(recording, cue, match.start);
        const bool ok =
            match.correlation >= kSounded && latency_ms >= 0 && latency_ms <= kMaxLatencyMs;
        std::printf("%s  %11.1f  %8.1f  %11.1f  %11.4f  %12.1f%%%s\n", qPrintable(request.cue),
                    request_ms, request.play_ms, latency_ms, match.correlation, 100 * equal,
                    ok ? "" : "  FAIL");
        failures += ok ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace porukamin::testing

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("record")) {
        return porukamin::testing::Record(args[1], args[2]);
    }
    if (args.size() == 5 && args[0] == QLatin1String("check")) {
        return porukamin::testing::Check(args[1], args[2], args[3], args[4]);
    }
    std::fprintf(stderr,
                 "usage: sink_recorder record RAW ARRIVALS\n"
                 "       sink_recorder check RAW ARRIVALS REQUESTS CUE_FOLDER\n");
    return 2;
}
