// Synthesizes the game's thirteen music loops, stings and sound effects and writes them as
// WAV files (mono, 22050 Hz, 16-bit). Everything is made from oscillators, noise and envelopes
// with a fixed seed, so each run writes the same bytes.
//
//   sfxgen <output folder>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// Note 69 is 440 Hz and 12 steps double the frequency: 81 gives 880 Hz, 57 gives 220 Hz. Fractions
// of a step are valid.
double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

// A small fixed generator: the noise is part of the sound, so it must not change between runs.
class Noise {
public:
    // A zero state would stay zero through the shifts and xors below and give a constant output,
    // so seed 0 becomes 1.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The state is never 0, so the quotient lies above 0 and reaches at most 1; the result is
        // above -1 and at most 1.
        return (state_ / 4294967295.0) * 2.0 - 1.0;
    }

private:
    std::uint32_t state_;
};

enum class Wave { Sine, Triangle, Square, Saw, Pulse };

// Band-limited oscillators: harmonics stop below the Nyquist frequency, so high notes do not
// alias into noise at this low sample rate.
double Osc(Wave w, double phase, double freq) {
    // Phase is counted in cycles, not radians. Harmonics stop at 0.45 of the sample rate, 9922.5
    // Hz: a 440 Hz note gets 22 of them. The lower bound of 1 keeps the fundamental for very high
    // notes, and the one on freq prevents a division by zero.
    const int maxHarm = std::max(1, static_cast<int>((kRate * 0.45) / std::max(freq, 1.0)));
    double x = 0;
    switch (w) {
        case Wave::Sine:
            return std::sin(2 * kPi * phase);
        case Wave::Triangle:
            // Odd harmonics only, with alternating sign: k / 2 is 0, 1, 2 for k = 1, 3, 5, giving
            // plus, minus, plus. Levels fall with the square of k, so the few terms up to 15 are
            // enough.
            for (int k = 1; k <= std::min(maxHarm, 15); k += 2)
                x += ((k / 2) % 2 ? -1.0 : 1.0) * std::sin(2 * kPi * k * phase) / (k * k);
            return x * 8 / (kPi * kPi);
        case Wave::Square:
            for (int k = 1; k <= std::min(maxHarm, 25); k += 2)
                x += std::sin(2 * kPi * k * phase) / k;
            // 4 / pi scales the series to a square of height 1; the further 0.8 lowers it, as it
            // does for the saw.
            return x * 4 / kPi * 0.8;
        case Wave::Saw:
            for (int k = 1; k <= std::min(maxHarm, 25); ++k)
                x += ((k % 2) ? 1.0 : -1.0) * std::sin(2 * kPi * k * phase) / k;
            return x * 2 / kPi * 0.8;
        case Wave::Pulse:  // 25 % duty
            // The factor sin(pi * k / 4) is zero for k = 4, 8, 12 and so on, which is what a
            // quarter-width pulse lacks. The constant term is left out, so the wave stays centred
            // on zero.
            for (int k = 1; k <= std::min(maxHarm, 25); ++k)
                x += std::sin(kPi * k * 0.25) * std::cos(2 * kPi * k * phase) / k;
            return x * 1.2;
    }
    return 0;
}

// Attack, decay and release are times in seconds; sustain is a level from 0 to 1. Callers fill the
// fields by position, so their order matters.
struct Env {
    double attack = 0.01, decay = 0.1, sustain = 0.7, release = 0.1;
    // Level at time t of a note held for dur. The release multiplies the running curve instead of
    // replacing it, so a note shorter than its attack and decay fades without a jump. With the
    // defaults and dur = 0.5, t = 0.06 gives 0.85 and t = 0.55 gives 0.7 * 0.5 = 0.35.
    double At(double t, double dur) const {
        double a;
        if (t < attack)
            a = t / attack;
        else if (t < attack + decay)
            a = 1 - (1 - sustain) * (t - attack) / decay;
        else
            a = sustain;
        if (t > dur)
            a *= std::max(0.0, 1 - (t - dur) / release);
        return std::max(0.0, a);
    }
};

// A mono mix buffer with spare room behind its nominal length for sounds that ring on. Sounds are
// added first, then either MakeLoop or Trim cuts the buffer, then Write stores it. Cutting comes
// last because later sounds would lose their tail.
class Track {
public:
    explicit Track(double seconds, double tail = 1.5)
        : length_(static_cast<size_t>(seconds * kRate)),
          buf_(length_ + static_cast<size_t>(tail * kRate), 0.0f) {}

    // Adds `fn(t)` for t in [0, dur) seconds from `start`.
    void Add(double start, double dur, const std::function<double(double)>& fn) {
        // Samples are summed, so overlapping sounds mix. A negative start is moved to 0 and
        // whatever runs past the buffer is dropped. fn is called once per sample in rising order,
        // which the callers rely on: their phases and filters advance by one sample per call.
        size_t s0 = static_cast<size_t>(std::max(0.0, start) * kRate);
        size_t n = static_cast<size_t>(dur * kRate);
        for (size_t i = 0; i < n && s0 + i < buf_.size(); ++i)
            buf_[s0 + i] += static_cast<float>(fn(static_cast<double>(i) / kRate));
    }

    void Note(double start, double dur, double note, double vol, Wave w, Env e, double vibrato = 0,
              double glide = 0) {
        // vibrato is a fraction of the frequency, swinging 5.5 times a second and fading in over
        // the first third of a second. glide is in semitones, reached evenly at dur and held
        // through the release.
        double phase = 0;
        double f0 = Midi(note);
        // The closure owns its copy of phase, so notes do not disturb each other. The release is
        // added to the length, or the sound would be cut off at dur.
        Add(start, dur + e.release, [=](double t) mutable {
            double f = f0 * std::pow(2.0, (glide * std::min(t / std::max(dur, 1e-3), 1.0)) / 12.0);
            if (vibrato > 0)
                f *= 1 + vibrato * std::sin(2 * kPi * 5.5 * t) * std::min(t * 3, 1.0);
            // The phase is accumulated because f changes from sample to sample; computing it as f
            // * t would make the wave jump whenever f moves.
            phase += f / kRate;
            return Osc(w, phase, f) * e.At(t, dur) * vol;
        });
    }

    void Chord(double start, double dur, std::initializer_list<double> notes, double vol, Wave w,
               Env e) {
        // Dividing by the root of the note count keeps chords of different sizes about equally
        // loud: three notes at 0.22 get 0.127 each.
        for (double n : notes)
            Note(start, dur, n, vol / std::sqrt(notes.size()), w, e);
    }

    void Kick(double start, double vol) {
        double phase = 0;
        Add(start, 0.35, [=](double t) mutable {
            // The pitch drops from 155 Hz towards 45 Hz, passing about 100 Hz after 25 ms; this
            // fast fall makes the thump.
            double f = 45 + 110 * std::exp(-t * 28);
            phase += f / kRate;
            return std::sin(2 * kPi * phase) * std::exp(-t * 9) * vol;
        });
    }

    void Snare(double start, double vol, std::uint32_t seed) {
        Noise n(seed);
        double lp = 0, phase = 0;
        Add(start, 0.25, [=](double t) mutable {
            double x = n.Next();
            // lp follows the slow part of the noise, so x - lp keeps the bright part. The 185 Hz
            // tone fades faster than the noise, which leaves a hiss at the end.
            lp += 0.5 * (x - lp);
            phase += 185.0 / kRate;
            return ((x - lp) * std::exp(-t * 22) * 0.8 +
                    std::sin(2 * kPi * phase) * std::exp(-t * 30) * 0.5) *
                   vol;
        });
    }

    void Hat(double start, double vol, std::uint32_t seed, double decay = 55) {
        // decay is a rate, so larger values are shorter: at 55 about 0.1 % of the level is left
        // when the 0.12 s run out.
        Noise n(seed);
        double prev = 0;
        Add(start, 0.12, [=](double t) mutable {
            double x = n.Next();
            double hp = x - prev;  // crude high-pass keeps only the hiss
            prev = x;
            return hp * 0.5 * std::exp(-t * decay) * vol;
        });
    }

    // A soft mallet: sine plus a quieter octave, decaying fast.
    void Pluck(double start, double note, double vol, double decay = 9) {
        double f = Midi(note), p1 = 0, p2 = 0;
        Add(start, 0.9, [=](double t) mutable {
            p1 += f / kRate;
            p2 += 2 * f / kRate;
            // The 4 ms ramp avoids a click at the onset. At the default decay the level is down to
            // about 0.0003 when the note ends at 0.9 s.
            double a = std::min(t / 0.004, 1.0) * std::exp(-t * decay);
            return (std::sin(2 * kPi * p1) + 0.35 * std::sin(2 * kPi * p2)) * a * vol;
        });
    }

    // Folds the tail that runs past the end back onto the start, so the loop has no seam.
    void MakeLoop() {
        // Sample length_ + k is added to sample k, so a note ringing over the end is heard at the
        // start of the next pass. The tail must not be longer than the loop, since a single pass
        // folds it only once.
        for (size_t i = length_; i < buf_.size(); ++i)
            buf_[i - length_] += buf_[i];
        buf_.resize(length_);
    }
    // Trims a one-shot to its audible end.
    void Trim() {
        // The threshold applies to the mix before Write scales it. Only the end is cut, gaps
        // inside stay, and one sample is kept even for a silent track.
        size_t end = buf_.size();
        while (end > 0 && std::fabs(buf_[end - 1]) < 1e-4f)
            --end;
        buf_.resize(std::max<size_t>(end, 1));
    }

    bool Write(const std::filesystem::path& file, double peak = 0.85) const {
        // The tiny starting value prevents a division by zero on silence. Since the loudest sample
        // is scaled to peak, volumes inside a track only matter relative to each other; at 0.85
        // the loudest sample becomes 27852.
        float m = 1e-9f;
        for (float v : buf_)
            m = std::max(m, std::fabs(v));
        double gain = peak / m;
        std::vector<std::int16_t> pcm(buf_.size());
        for (size_t i = 0; i < buf_.size(); ++i)
            pcm[i] = static_cast<std::int16_t>(
                std::lround(std::clamp(buf_[i] * gain, -1.0, 1.0) * 32767));
        std::ofstream out(file, std::ios::binary);
        if (!out)
            return false;
        // Writes the integer's bytes as they lie in memory, so the host must be little-endian like
        // the WAV format.
        auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        std::uint32_t data = static_cast<std::uint32_t>(pcm.size() * 2);
        out.write("RIFF", 4);
        // The RIFF size counts what follows its own field: 4 bytes for WAVE, 24 for the format
        // chunk, 8 for the data header, then the samples.
        u32(36 + data);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);  // PCM
        u16(1);  // mono
        u32(kRate);
        // Bytes per second, followed by bytes per sample frame and bits per sample; all three must
        // change together with the sample type or channel count.
        u32(kRate * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(data);
        out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(data));
        return static_cast<bool>(out);
    }

private:
    // Must stay declared before buf_, whose initializer reads it; members are initialized in
    // declaration order.
    size_t length_;
    std::vector<float> buf_;
};

// ---------------------------------------------------------------- music loops

// Home screen: bright C major, I-V-vi-IV, a bouncy lead over pads, bass and a light beat.
Track HomeMusic() {
    // A beat lasts 0.536 s, so the 32 beats make a loop of about 17.1 s. The chord row repeats
    // after four bars, while the lead has a row for each of the eight.
    const double beat = 60.0 / 112;
    const int bars = 8;
    Track t(bars * 4 * beat);
    const double chords[4][3] = {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}};
    const double lead[8][8] = {{72, 74, 76, 79, 76, 74, 72, 74}, {71, 74, 79, 74, 71, 74, 76, 74},
                               {72, 76, 81, 79, 76, 72, 74, 76}, {77, 76, 74, 72, 74, 72, 69, 67},
                               {76, 79, 84, 79, 76, 79, 81, 79}, {74, 71, 67, 71, 74, 79, 78, 79},
                               {76, 72, 69, 72, 76, 81, 79, 76}, {77, 81, 79, 77, 76, 74, 72, 71}};
    Env pad{0.15, 0.3, 0.6, 0.4}, lead8{0.005, 0.12, 0.35, 0.08}, bass{0.005, 0.2, 0.4, 0.08};
    for (int b = 0; b < bars; ++b) {
        double bar = b * 4 * beat;
        const double* c = chords[b % 4];
        // The pad is held 0.1 s short of the bar, but its 0.4 s release overlaps the next chord,
        // so the harmony has no gap.
        t.Chord(bar, 4 * beat - 0.1, {c[0], c[1], c[2]}, 0.22, Wave::Triangle, pad);
        // The bass plays the chord's lowest note two octaves down, 60 becoming 36; the short note
        // on beat four takes the chord's top note instead.
        t.Note(bar, beat * 0.9, c[0] - 24, 0.35, Wave::Triangle, bass);
        t.Note(bar + 2 * beat, beat * 0.9, c[0] - 24, 0.3, Wave::Triangle, bass);
        t.Note(bar + 3 * beat, beat * 0.45, c[2] - 24, 0.25, Wave::Triangle, bass);
        for (int i = 0; i < 8; ++i)
            t.Note(bar + i * beat / 2, beat / 2 * 0.8, lead[b][i], 0.14, Wave::Pulse, lead8);
        for (int i = 0; i < 4; ++i) {
            if (i % 2 == 0)
                t.Kick(bar + i * beat, 0.5);
            // The seed differs for each hit, so repeated drums do not have identical noise, yet it
            // is the same in every run. The hats use their own range from 500.
            if (i % 2 == 1)
                t.Snare(bar + i * beat, 0.22, 100 + b * 4 + i);
        }
        for (int i = 0; i < 8; ++i)
            t.Hat(bar + i * beat / 2, i % 2 ? 0.12 : 0.2, 500 + b * 8 + i);
    }
    t.MakeLoop();
    return t;
}

// The hitman's hunt: A minor at a driving pace, pulsing saw bass, four-on-the-floor, a sparse
// menacing motif up high.
Track HitmanMusic() {
    const double beat = 60.0 / 132;
    const int bars = 8;
    Track t(bars * 4 * beat);
    const double roots[4] = {45, 45, 41, 40};  // Am Am F E
    const double stabs[4][3] = {{69, 72, 76}, {69, 72, 76}, {65, 69, 72}, {64, 68, 71}};
    const double motif[8] = {81, 80, 81, 76, 77, 76, 74, 76};
    Env bass{0.003, 0.1, 0.5, 0.03}, stab{0.003, 0.08, 0.2, 0.05}, lead{0.02, 0.2, 0.5, 0.2};
    for (int b = 0; b < bars; ++b) {
        double bar = b * 4 * beat;
        double r = roots[b % 4];
        for (int i = 0; i < 8; ++i) {
            // The fourth and eighth notes of the bar jump up an octave: with root 45 the line
            // plays 33 and jumps to 45.
            double n = r + ((i == 3 || i == 7) ? 12 : 0);
            t.Note(bar + i * beat / 2, beat / 2 * 0.7, n - 12, 0.3, Wave::Saw, bass);
        }
        for (int i = 0; i < 4; ++i) {
            t.Kick(bar + i * beat, 0.6);
            // The stabs fall half a beat after each kick, between the bass drum hits.
            t.Chord(bar + i * beat + beat / 2, beat * 0.2,
                    {stabs[b % 4][0], stabs[b % 4][1], stabs[b % 4][2]}, 0.12, Wave::Square, stab);
            if (i % 2 == 1)
                t.Snare(bar + i * beat, 0.3, 1000 + b * 4 + i);
        }
        // Sixteenth notes, accented on the third of each beat, where the stab sounds. Decay 80
        // makes them shorter than the default so they do not blur.
        for (int i = 0; i < 16; ++i)
            t.Hat(bar + i * beat / 4, i % 4 == 2 ? 0.18 : 0.08, 2000 + b * 16 + i, 80);
        // Only odd bars carry the motif: bars 1 and 5 play its first four notes, bars 3 and 7 the
        // last four.
        if (b % 2 == 1)
            for (int i = 0; i < 4; ++i)
                t.Note(bar + i * beat, beat * 0.9, motif[(b / 2 % 2) * 4 + i], 0.12, Wave::Saw,
                       lead, 0.004);
    }
    t.MakeLoop();
    return t;
}

// The survivors' sneak: D dorian, a tiptoeing plucked bass, marimba-like melody with rests,
// rim clicks and a shaker.
Track SurvivorMusic() {
    const double beat = 60.0 / 116;
    const int bars = 8;
    Track t(bars * 4 * beat);
    const double bassLine[4][4] = {
        {38, 45, 41, 45}, {36, 43, 40, 43}, {34, 41, 38, 41}, {36, 43, 40, 45}};
    // 0 marks a rest.
    const double melody[8][8] = {{74, 0, 77, 0, 79, 77, 0, 74}, {72, 0, 76, 0, 79, 0, 76, 72},
                                 {70, 0, 74, 77, 0, 74, 70, 0}, {72, 74, 76, 0, 79, 0, 81, 0},
                                 {86, 0, 84, 0, 81, 0, 79, 77}, {76, 0, 79, 0, 84, 0, 79, 76},
                                 {74, 77, 0, 74, 70, 0, 74, 0}, {76, 0, 79, 0, 81, 83, 81, 0}};
    for (int b = 0; b < bars; ++b) {
        double bar = b * 4 * beat;
        for (int i = 0; i < 4; ++i)
            t.Pluck(bar + i * beat, bassLine[b % 4][i], 0.45, 7);
        // Rests have to be skipped here: note 0 is a valid pitch of about 8 Hz and would add a
        // rumble.
        for (int i = 0; i < 8; ++i)
            if (melody[b][i] > 0)
                t.Pluck(bar + i * beat / 2, melody[b][i], 0.22, 11);
        for (int i = 0; i < 8; ++i)
            t.Hat(bar + i * beat / 2, i % 2 ? 0.16 : 0.08, 3000 + b * 8 + i, 35);
        // Decay 120 shortens the hat to a click. It falls on beats two and four, where the other
        // loops have their snare.
        t.Hat(bar + beat, 0.35, 4000 + b, 120);  // rim click
        t.Hat(bar + 3 * beat, 0.35, 4100 + b, 120);
        if (b % 2 == 0)
            t.Kick(bar, 0.3);
    }
    t.MakeLoop();
    return t;
}

// ---------------------------------------------------------------- stings

Track WinSurvivor() {
    Track t(2.6);
    Env e{0.005, 0.1, 0.6, 0.3};
    const double run[4] = {72, 76, 79, 84};
    // The fourth note starts at 0.36 s and is held to 0.47 s, just ahead of the chord at 0.5 s.
    for (int i = 0; i < 4; ++i)
        t.Note(i * 0.12, 0.11, run[i], 0.3, Wave::Pulse, e);
    t.Chord(0.5, 1.3, {72, 76, 79, 84}, 0.5, Wave::Triangle, {0.01, 0.3, 0.7, 0.6});
    // Plays 96, 100, 104 twice, 90 ms apart, as a glitter over the held chord.
    for (int i = 0; i < 6; ++i)
        t.Pluck(0.5 + i * 0.09, 96 + (i % 3) * 4, 0.12, 14);
    t.Kick(0.5, 0.4);
    t.Trim();
    return t;
}

Track WinHitman() {
    Track t(2.6);
    Env brass{0.03, 0.15, 0.7, 0.4};
    // Two short notes lead to 0.42 s, where chord, low root, kick and snare all start together;
    // moving one means moving all four.
    t.Note(0.0, 0.18, 57, 0.3, Wave::Saw, brass);
    t.Note(0.2, 0.18, 57, 0.3, Wave::Saw, brass);
    t.Chord(0.42, 1.5, {57, 64, 69, 72}, 0.55, Wave::Saw, brass);
    t.Note(0.42, 1.5, 45, 0.35, Wave::Triangle, brass);
    t.Kick(0.42, 0.6);
    t.Snare(0.42, 0.3, 7);
    t.Trim();
    return t;
}

Track FailSurvivor() {
    Track t(3.0);
    Env e{0.02, 0.1, 0.7, 0.15};
    const double steps[4] = {67, 66, 65, 64};
    for (int i = 0; i < 3; ++i)
        t.Note(i * 0.42, 0.36, steps[i], 0.35, Wave::Triangle, e, 0.006);
    // The last step is placed at 3 * 0.42 s to keep the rhythm of the loop above. It is separate
    // because it is longer, wobbles twice as much and sags by 0.7 semitones.
    t.Note(1.26, 1.2, steps[3], 0.4, Wave::Triangle, {0.02, 0.1, 0.7, 0.3}, 0.012, -0.7);
    t.Trim();
    return t;
}

Track FailHitman() {
    Track t(2.8);
    Env e{0.02, 0.1, 0.6, 0.2};
    const double steps[4] = {64, 60, 57, 52};
    for (int i = 0; i < 4; ++i) {
        // Only the last note is long, and only its square voice slides down a semitone; the saw an
        // octave below holds its pitch, so the two drift apart.
        double dur = i == 3 ? 1.0 : 0.3;
        t.Note(i * 0.35, dur, steps[i], 0.3, Wave::Square, e, 0.004, i == 3 ? -1.0 : 0);
        t.Note(i * 0.35, dur, steps[i] - 12, 0.25, Wave::Saw, e);
    }
    t.Trim();
    return t;
}

// ---------------------------------------------------------------- effects

Track GunShot() {
    Track t(0.6, 0.2);
    Noise n(11);
    double lp = 0, phase = 0;
    // Capturing by reference works because Add runs the function to its end before it returns.
    // Three layers fade at different rates: the raw noise crack first, then the thump falling from
    // 200 Hz towards 60 Hz, and the dull noise body last.
    t.Add(0, 0.55, [&](double s) {
        double x = n.Next();
        lp += 0.35 * (x - lp);
        phase += (60 + 140 * std::exp(-s * 40)) / kRate;
        double crack = x * std::exp(-s * 60);
        double body = lp * std::exp(-s * 12);
        double thump = std::sin(2 * kPi * phase) * std::exp(-s * 14);
        return crack * 0.7 + body * 0.9 + thump * 0.8;
    });
    t.Trim();
    return t;
}

Track Knife() {
    Track t(0.5, 0.3);
    Noise n(21);
    double bp = 0, lp = 0;
    // A quick swish whose brightness rises, then a thin metallic ring.
    t.Add(0, 0.22, [&](double s) {
        double x = n.Next();
        // k opens the low-pass from 0.05 to 0.65 over the swish, which lets more high noise
        // through. Subtracting the slower bp then takes out the low rumble.
        double k = 0.05 + 0.6 * (s / 0.22);
        lp += k * (x - lp);
        bp += 0.5 * (lp - bp);
        double env = std::sin(kPi * std::min(s / 0.22, 1.0));
        return (lp - bp) * env * 1.4;
    });
    const double partials[3] = {2900, 4350, 5800};
    // The ring starts 60 ms before the swish ends, so the two blend. Its pitches are constant, so
    // the phase can be computed from s directly, and all lie below half the sample rate.
    t.Add(0.16, 0.34, [&](double s) {
        double v = 0;
        for (int i = 0; i < 3; ++i)
            v += std::sin(2 * kPi * partials[i] * s) / (i + 1);
        return v * std::exp(-s * 14) * 0.35;
    });
    t.Trim();
    return t;
}

Track Punch() {
    Track t(0.35, 0.1);
    Noise n(31);
    double phase = 0, lp = 0;
    t.Add(0, 0.33, [&](double s) {
        // A tone falling from 140 Hz towards 50 Hz carries the weight. The filtered noise fades
        // almost three times as fast and only marks the contact.
        phase += (50 + 90 * std::exp(-s * 35)) / kRate;
        double x = n.Next();
        lp += 0.2 * (x - lp);
        return std::sin(2 * kPi * phase) * std::exp(-s * 16) + lp * std::exp(-s * 45) * 1.5;
    });
    t.Trim();
    return t;
}

Track GunziSwing() {
    Track t(0.55, 0.2);
    Noise n(41);
    double lp = 0;
    // A stick through the air: a falling whoosh, then a dull wooden knock.
    t.Add(0, 0.38, [&](double s) {
        // k falls from 0.45 to 0.07, the reverse of the knife's swish, so the sound gets duller as
        // it passes.
        double k = 0.45 - 0.38 * (s / 0.38);
        lp += k * (n.Next() - lp);
        double env = std::pow(std::sin(kPi * std::min(s / 0.38, 1.0)), 1.5);
        return lp * env * 1.6;
    });
    // The knock begins 20 ms before the whoosh ends, when that is already almost silent.
    t.Add(0.36, 0.18, [&](double s) {
        return (std::sin(2 * kPi * 420 * s) + 0.5 * std::sin(2 * kPi * 910 * s)) *
               std::exp(-s * 40) * 0.6;
    });
    t.Trim();
    return t;
}

Track Dizziness() {
    Track t(1.4, 0.2);
    // Warbling birds circling a head: two voices gliding down with a fast wobble.
    double p1 = 0, p2 = 0;
    t.Add(0, 1.3, [&](double s) {
        // One wobble drives both voices with opposite sign, so one rises while the other falls.
        // Over 1.3 s the first glides from 1800 to 900 Hz, the second from 2400 to 1320 Hz.
        double wob = std::sin(2 * kPi * 9 * s);
        double f1 = 1800 * std::pow(0.5, s / 1.3) * (1 + 0.06 * wob);
        double f2 = 2400 * std::pow(0.55, s / 1.3) * (1 - 0.05 * wob);
        p1 += f1 / kRate;
        p2 += f2 / kRate;
        double env = std::min(s / 0.05, 1.0) * std::max(0.0, 1 - s / 1.3);
        double chirp = 0.6 + 0.4 * std::sin(2 * kPi * 6 * s);
        return (std::sin(2 * kPi * p1) * 0.5 + std::sin(2 * kPi * p2) * 0.35) * env * chirp;
    });
    t.Trim();
    return t;
}

Track OpenCase() {
    Track t(0.9, 0.3);
    Noise n(51);
    double phase = 0;
    // Hinge creak, a latch click and a small sparkle.
    t.Add(0, 0.35, [&](double s) {
        double f = 180 + 60 * std::sin(2 * kPi * 7 * s) + 120 * s;
        phase += f / kRate;
        // A plain saw made from the fractional part of the phase, without the harmonic limit of
        // Osc.
        double saw = 2 * (phase - std::floor(phase)) - 1;
        return saw * std::sin(kPi * s / 0.35) * 0.35 + n.Next() * 0.05 * std::sin(kPi * s / 0.35);
    });
    // The click continues the creak's noise sequence, so swapping the two Add calls would change
    // the bytes of the result.
    t.Add(0.33, 0.05, [&](double s) { return n.Next() * std::exp(-s * 120) * 0.9; });
    const double bells[3] = {88, 93, 100};
    for (int i = 0; i < 3; ++i)
        t.Pluck(0.4 + i * 0.08, bells[i], 0.25, 10);
    t.Trim();
    return t;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sfxgen <output folder>\n");
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    // The error is not checked here: a folder that cannot be created shows up as failed writes
    // below.
    std::filesystem::create_directories(dir, ec);
    struct Clip {
        const char* name;
        // A function rather than a finished Track, so each clip is built, written and freed before
        // the next one.
        Track (*make)();
    };
    // Named as the game's AudioTypes.
    const Clip clips[] = {
        {"BGMusic", HomeMusic},           {"AT_Dizziness", Dizziness},
        {"AT_Fail_Hitman", FailHitman},   {"AT_Fail_Survivor", FailSurvivor},
        {"AT_GunShoot", GunShot},         {"AT_Gunzi", GunziSwing},
        {"AT_HitmanBG", HitmanMusic},     {"AT_Knife", Knife},
        {"AT_OpenCase", OpenCase},        {"AT_Punch", Punch},
        {"AT_SurvivorBG", SurvivorMusic}, {"AT_Win_Hitman", WinHitman},
        {"AT_Win_Survivor", WinSurvivor},
    };
    int failed = 0;
    for (const Clip& c : clips) {
        auto file = dir / (std::string(c.name) + ".wav");
        // Music sits a little lower than the effects played over it.
        bool music =
            std::string(c.name).find("BG") != std::string::npos || std::string(c.name) == "BGMusic";
        // A name containing BG counts as music, so three clips peak at 0.7 and the other ten at
        // 0.85. A failed write is counted and the loop goes on to the next clip.
        if (!c.make().Write(file, music ? 0.7 : 0.85)) {
            std::fprintf(stderr, "sfxgen: cannot write %s\n", file.string().c_str());
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
