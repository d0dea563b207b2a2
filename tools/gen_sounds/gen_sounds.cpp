// Writes the game's twelve sound effects as 16-bit mono PCM WAV files into the folder given on
// the command line. Every clip is synthesised from a fixed recipe and a fixed noise seed, so the
// files are the same on every build. Each clip is normalised to a peak of 0.8 of full scale
// (quieter if it would be loud for long).
//
//   gen_sounds OUT_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kPeak = 0.8;
constexpr double kLoudest = 0.2;  // RMS cap, so held notes are not much louder than clicks

using Buffer = std::vector<double>;

// Small deterministic noise source (the build must not depend on the game's seeded generator).
struct Noise {
    uint32_t s;
    explicit Noise(uint32_t seed) : s(seed ? seed : 1) {}
    double white() {  // [-1, 1)
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return (s >> 8) * (2.0 / 16777216.0) - 1.0;
    }
    double uniform(double lo, double hi) { return lo + (hi - lo) * (white() * 0.5 + 0.5); }
};

// State-variable filter: low, band and high pass from one update.
struct Svf {
    double low = 0, band = 0;
    double step(double in, double cutoff, double q) {
        const double f = 2 * std::sin(kPi * std::min(cutoff, kRate / 6.0) / kRate);
        low += f * band;
        const double high = in - low - band / q;
        band += f * high;
        return band;
    }
};

Buffer silence(double seconds) {
    return Buffer(static_cast<size_t>(seconds * kRate), 0.0);
}
double timeOf(size_t i) {
    return static_cast<double>(i) / kRate;
}

void mixAt(Buffer& out, const Buffer& in, double at, double gain = 1) {
    const size_t off = static_cast<size_t>(at * kRate);
    if (out.size() < off + in.size()) out.resize(off + in.size(), 0.0);
    for (size_t i = 0; i < in.size(); ++i) out[off + i] += in[i] * gain;
}

// A burst of band-passed noise with an exponential decay: the click of card stock.
Buffer click(Noise& n, double seconds, double centre, double q, double decay) {
    Buffer b = silence(seconds);
    Svf f;
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = f.step(n.white(), centre, q) * std::exp(-timeOf(i) / decay);
    return b;
}

// A low sine thump whose pitch drops a little: a card landing on the felt.
Buffer thump(double seconds, double freq, double decay) {
    Buffer b = silence(seconds);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        phase += 2 * kPi * freq * (1 - 0.3 * std::min(1.0, t / seconds)) / kRate;
        b[i] = std::sin(phase) * std::exp(-t / decay);
    }
    return b;
}

// Noise through a band that sweeps from `f0` to `f1`, shaped by a smooth rise and fall.
Buffer whoosh(Noise& n, double seconds, double f0, double f1, double peakAt) {
    Buffer b = silence(seconds);
    Svf f;
    for (size_t i = 0; i < b.size(); ++i) {
        const double u = timeOf(i) / seconds;
        const double env = u < peakAt ? std::sin(0.5 * kPi * u / peakAt)
                                      : std::cos(0.5 * kPi * (u - peakAt) / (1 - peakAt));
        b[i] = f.step(n.white(), f0 * std::pow(f1 / f0, u), 0.9) * env * env;
    }
    return b;
}

struct Partial {
    double ratio, gain, decay;
};

// Inharmonic partials with their own decays: bells, coins, sparkles.
Buffer struck(double seconds, double freq, const std::vector<Partial>& parts) {
    Buffer b = silence(seconds);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        double v = 0;
        for (const Partial& p : parts)
            v += p.gain * std::sin(2 * kPi * freq * p.ratio * t) * std::exp(-t / p.decay);
        b[i] = v * std::min(1.0, t / 0.002);  // 2 ms attack, no click
    }
    return b;
}

// A held note with harmonics falling off as 1/n^tilt, attack/decay/sustain/release and a touch
// of vibrato: brass for the fanfares, softer with a steeper tilt.
Buffer note(double seconds, double freq, int harmonics, double tilt, double attack, double release,
            double vibrato = 0) {
    Buffer b = silence(seconds);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = timeOf(i);
        const double f =
            freq * (1 + vibrato * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t / 0.2));
        phase += 2 * kPi * f / kRate;
        double v = 0;
        for (int h = 1; h <= harmonics; ++h) v += std::sin(phase * h) / std::pow(h, tilt);
        double env = std::min(1.0, t / attack);
        env *= 0.75 + 0.25 * std::exp(-t / 0.15);              // settles after the attack
        env *= std::clamp((seconds - t) / release, 0.0, 1.0);  // releases at the end
        b[i] = v * env;
    }
    return b;
}

double midi(int m) {
    return 440.0 * std::pow(2.0, (m - 69) / 12.0);
}

// ---------------------------------------------------------------- the clips
Buffer cardFlick() {
    Noise n(0xF11C);
    Buffer b = click(n, 0.12, 4200, 1.6, 0.009);
    mixAt(b, thump(0.05, 900, 0.006), 0, 0.35);
    return b;
}

Buffer cardDeal() {
    Noise n(0xDEA1);
    Buffer b = whoosh(n, 0.24, 600, 3200, 0.55);
    mixAt(b, click(n, 0.08, 2600, 1.2, 0.008), 0.21, 0.9);
    mixAt(b, thump(0.09, 170, 0.02), 0.21, 0.7);
    return b;
}

Buffer cardGroup() {
    Noise n(0x6A0C);
    Buffer b = whoosh(n, 0.11, 1800, 900, 0.4);
    mixAt(b, click(n, 0.07, 2000, 1.4, 0.007), 0.09, 0.8);
    return b;
}

Buffer cardPull() {
    Noise n(0x9011);
    Buffer b = whoosh(n, 0.2, 700, 4500, 0.8);  // slides out, brightening
    mixAt(b, click(n, 0.05, 5000, 2.0, 0.004), 0.17, 0.5);
    return b;
}

Buffer cardPut() {
    Noise n(0x9077);
    Buffer b = thump(0.13, 140, 0.025);
    mixAt(b, click(n, 0.06, 1500, 1.0, 0.006), 0.003, 0.8);
    return b;
}

Buffer cardShuffleCut() {
    Noise n(0x5AFF);
    Buffer b = silence(0.9);
    // The riffle: clicks that start slow, run fast through the middle and slow down again.
    double t = 0.02;
    for (int k = 0; k < 34; ++k) {
        const double u = k / 33.0;
        const double gap = 0.013 + 0.02 * std::pow(2 * u - 1, 2) + n.uniform(-0.002, 0.002);
        mixAt(b, click(n, 0.03, n.uniform(2500, 4500), 1.8, 0.004), t, n.uniform(0.5, 1.0));
        t += gap;
    }
    // The cut: the two halves squared up with one tap.
    mixAt(b, thump(0.1, 160, 0.02), t + 0.08, 0.9);
    mixAt(b, click(n, 0.05, 1800, 1.0, 0.006), t + 0.08, 0.7);
    return b;
}

Buffer ding() {
    return struck(1.2, 880,
                  {{1, 1.0, 0.55},
                   {2.0, 0.5, 0.35},
                   {2.76, 0.35, 0.22},
                   {5.4, 0.18, 0.1},
                   {8.93, 0.08, 0.05}});
}

Buffer coinCollect() {
    Noise n(0xC014);
    Buffer b = silence(0.9);
    for (int k = 0; k < 7; ++k) {
        const double at = k * 0.065 + n.uniform(0, 0.02);
        const double f = n.uniform(2100, 3400);
        mixAt(b,
              struck(0.35, f,
                     {{1, 1.0, 0.09}, {2.41, 0.6, 0.06}, {3.98, 0.35, 0.04}, {5.7, 0.2, 0.025}}),
              at, n.uniform(0.6, 1.0));
    }
    return b;
}

Buffer gameWin() {
    Buffer b = silence(1.6);
    const int arp[] = {72, 76, 79, 84};  // C5 E5 G5 C6: a rising major arpeggio
    for (int k = 0; k < 4; ++k)
        mixAt(b, note(0.22, midi(arp[k]), 8, 1.1, 0.01, 0.05), k * 0.14, 0.6);
    for (int m : {72, 76, 79, 84})
        mixAt(b, note(0.95, midi(m), 8, 1.1, 0.02, 0.35, 0.004), 0.58, 0.35);
    return b;
}

Buffer gameLoose() {
    Buffer b = silence(1.5);
    const int phrase[] = {67, 65, 63, 60};  // G4 F4 Eb4 C4: falling through C minor
    const double len[] = {0.26, 0.26, 0.26, 0.7};
    double t = 0;
    for (int k = 0; k < 4; ++k) {
        mixAt(b, note(len[k], midi(phrase[k]), 5, 2.0, 0.03, 0.12, k == 3 ? 0.006 : 0), t, 0.7);
        t += len[k] * 0.92;
    }
    return b;
}

Buffer magicChestFull() {
    Noise n(0x3A61);
    Buffer b = silence(1.3);
    const int arp[] = {84, 88, 91, 96, 100, 103, 108};  // C6 up to C8
    for (int k = 0; k < 7; ++k)
        mixAt(b, struck(0.6, midi(arp[k]), {{1, 1.0, 0.25}, {2.0, 0.3, 0.12}, {3.01, 0.12, 0.06}}),
              k * 0.06, 0.6);
    for (int k = 0; k < 14; ++k)  // shimmer over the top
        mixAt(b, struck(0.2, n.uniform(4000, 7000), {{1, 1.0, 0.04}}),
              0.35 + k * 0.05 + n.uniform(0, 0.03), n.uniform(0.1, 0.3));
    return b;
}

Buffer gameDeclare() {
    Buffer b = silence(1.0);
    mixAt(b, note(0.1, midi(67), 8, 1.0, 0.008, 0.03), 0, 0.6);  // G4 pick-up
    for (int m : {60, 64, 67, 72})
        mixAt(b, note(0.85, midi(m), 9, 1.0, 0.012, 0.3, 0.003), 0.12, 0.4);
    return b;
}

// ---------------------------------------------------------------- output
void finish(Buffer& b) {
    const size_t fade = kRate / 200;  // 5 ms each end
    for (size_t i = 0; i < fade && i < b.size(); ++i) {
        const double g = static_cast<double>(i) / fade;
        b[i] *= g;
        b[b.size() - 1 - i] *= g;
    }
    double peak = 0, energy = 0;
    for (double v : b) {
        peak = std::max(peak, std::fabs(v));
        energy += v * v;
    }
    if (peak <= 0) return;
    const double rms = std::sqrt(energy / b.size());
    const double gain = std::min(kPeak / peak, kLoudest / rms);
    for (double& v : b) v *= gain;
}

void put16(std::FILE* f, uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v & 0xff),
                                static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}
void put32(std::FILE* f, uint32_t v) {
    put16(f, static_cast<uint16_t>(v & 0xffff));
    put16(f, static_cast<uint16_t>(v >> 16));
}

bool writeWav(const std::filesystem::path& path, const Buffer& b) {
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    if (!f) return false;
    const uint32_t bytes = static_cast<uint32_t>(b.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    put32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 1);  // mono
    put32(f, kRate);
    put32(f, kRate * 2);
    put16(f, 2);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, bytes);
    for (double v : b)
        put16(f, static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767))));
    return std::fclose(f) == 0;
}

struct Clip {
    const char* file;
    Buffer (*make)();
};
// In the order of the game's Sound values (CardDeal = 0 … GameDeclare = 11).
const Clip kClips[] = {
    {"CardDeal.wav", cardDeal},
    {"CardGroup.wav", cardGroup},
    {"CardPull.wav", cardPull},
    {"CardPut.wav", cardPut},
    {"CardShuffleCut.wav", cardShuffleCut},
    {"GameWin.wav", gameWin},
    {"GameLoose.wav", gameLoose},
    {"CoinCollect.wav", coinCollect},
    {"Ding.wav", ding},
    {"MagicChestFull.wav", magicChestFull},
    {"CardFlick.wav", cardFlick},
    {"GameDeclare.wav", gameDeclare},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gen_sounds OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const Clip& c : kClips) {
        Buffer b = c.make();
        finish(b);
        if (!writeWav(dir / c.file, b)) {
            std::fprintf(stderr, "gen_sounds: cannot write %s\n", (dir / c.file).string().c_str());
            return 1;
        }
    }
    return 0;
}
