#include "content/procedural/music.hpp"

// Design note: a song is a list of notes (start and length in beats, MIDI
// pitch, velocity, instrument). Each distinct note is rendered once and
// cached, then added into the song's circular buffer wherever it occurs —
// repeated chords, drum hits and arpeggio notes cost one render each, which
// keeps both songs well inside the start-up budget. Notes go to a dry bus, a
// room bus (also sent to the reverb) or the lead bus (reverb and a dotted-eighth
// echo). Parts that repeat (the backing) are mixed once as a loop and laid end to
// end; the echo and the room then run once over the whole song in one streaming
// pass with short delay lines, so each big buffer is touched as few times as possible.

#include <map>
#include <tuple>

#include "content/procedural/synth.hpp"

namespace content::music {
namespace {

using namespace content::synth;

enum class Instrument { Pad, Bass, Lead, Pluck, Kick, Snare, HatClosed, HatOpen };

struct Note {
    float beat;
    float beats;
    int midi;
    float velocity;
    Instrument instrument;
};

// Envelopes run as per-sample recurrences (no exp per sample); phases wrap
// without floor: this loop is where the music's start-up time goes.

// Attack ramp to 1 over `attack` seconds, hold while on, then exponential release.
class Envelope {
public:
    Envelope(float attackSeconds, float releaseRate, int onSamples)
        : step_(1.0f / std::max(1.0f, attackSeconds * kRate)), release_(DecayPerSample(releaseRate)), on_(onSamples) {}
    float Next() {
        if (i_++ < on_) level_ = std::min(1.0f, level_ + step_);
        else level_ *= release_;
        return level_;
    }

private:
    float step_, release_;
    int on_;
    int i_ = 0;
    float level_ = 0.0f;
};

// A table of a × ta + b × tb (two waves read at one phase).
std::vector<float> MixTables(const float* ta, float a, const float* tb, float b) {
    std::vector<float> t(Wavetables::kSize);
    for (int i = 0; i < Wavetables::kSize; ++i) t[i] = a * ta[i] + b * tb[i];
    return t;
}

// Renders one note of `onSamples` held length (the release rings on after).
std::vector<float> RenderNote(Instrument inst, int midi, int onSamples) {
    const float hz = NoteHz(static_cast<float>(midi));
    const float step = hz / kRate;
    const Wavetables& wt = Wavetables::Get();
    const size_t on = static_cast<size_t>(onSamples);
    auto samples = [](float seconds) { return static_cast<size_t>(seconds * kRate); };
    std::vector<float> out;
    switch (inst) {
        case Instrument::Pad: {
            out.resize(on + samples(0.7f));
            // A saw with harmonics only up to ~2.5 kHz: warm without a filter.
            const float* saw = wt.Table(Wave::Saw, hz * 4.0f);
            const float* soft = wt.Table(Wave::Soft, hz);
            float p1 = 0.0f, p3 = 0.11f;
            Envelope env(0.35f, 6.0f, onSamples);
            for (float& o : out) {
                float x = 0.5f * Lookup(saw, p1) + 0.5f * Lookup(soft, p3);
                o = x * 0.7f * env.Next();
                Advance(p1, step * 1.0035f);
                Advance(p3, step * 0.5f);
            }
            break;
        }
        case Instrument::Bass: {
            out.resize(on + samples(0.08f));
            // Square and sine at one phase: one table of their mix, read once a sample.
            const std::vector<float> tone = MixTables(wt.Table(Wave::Square, hz), 0.6f, wt.Table(Wave::Sine, hz), 0.7f);
            float p = 0.0f;
            OnePole lp1, lp2;
            Envelope env(0.004f, 60.0f, onSamples);
            float pluck = 1.0f;  // filter and level sweep, decaying
            const float pluckDecay = DecayPerSample(14.0f);
            for (size_t i = 0; i < out.size(); ++i) {
                if (i % 32 == 0) {
                    float cutoff = 350.0f + 1400.0f * pluck;
                    lp1.SetCutoff(cutoff);
                    lp2.SetCutoff(cutoff * 1.3f);
                }
                float x = Lookup(tone.data(), p);
                out[i] = lp2.Low(lp1.Low(x)) * env.Next() * (0.65f + 0.35f * pluck);
                pluck *= pluckDecay;
                Advance(p, step);
            }
            break;
        }
        case Instrument::Lead: {
            out.resize(on + samples(0.25f));
            const std::vector<float> tone =
                MixTables(wt.Table(Wave::Saw, hz * 3.0f), 0.55f, wt.Table(Wave::Square, hz * 3.0f), 0.45f);
            const float* sine = wt.Table(Wave::Sine, 5.5f);
            float p = 0.0f, vp = 0.0f;
            Envelope env(0.014f, 18.0f, onSamples);
            float bloom = 1.0f;
            const float bloomDecay = DecayPerSample(6.0f);
            const size_t vibratoStart = samples(0.15f);
            const float vibratoRamp = 4.0f / kRate;
            float depth = 0.0f;
            // The 5.5 Hz vibrato is smooth over many samples: its step is updated every 16.
            float stepNow = step;
            for (size_t i = 0; i < out.size(); ++i) {
                if (i % 16 == 0) {
                    if (i > vibratoStart) depth = std::min(1.0f, depth + 16.0f * vibratoRamp);
                    stepNow = step * (1.0f + 0.004f * depth * Lookup(sine, vp));
                    Advance(vp, 16.0f * 5.5f / kRate);
                }
                out[i] = Lookup(tone.data(), p) * 0.8f * env.Next() * (0.7f + 0.3f * bloom);
                bloom *= bloomDecay;
                Advance(p, stepNow);
            }
            break;
        }
        case Instrument::Pluck: {
            out.resize(samples(0.3f));
            const float* sine = wt.Table(Wave::Sine, hz);
            float pc = 0.0f, pm = 0.0f;
            float index = 1.6f * 0.159f, level = 1.0f;
            const float indexDecay = DecayPerSample(12.0f), levelDecay = DecayPerSample(9.0f);
            const size_t attack = samples(0.002f);
            for (size_t i = 0; i < out.size(); ++i) {
                float ph = pc + index * Lookup(sine, pm);
                ph -= FastFloor(ph);
                float a = i < attack ? static_cast<float>(i) / attack : 1.0f;
                out[i] = Lookup(sine, ph) * level * a;
                index *= indexDecay;
                level *= levelDecay;
                Advance(pc, step);
                Advance(pm, 2.0f * step);
            }
            break;
        }
        case Instrument::Kick: {
            out.resize(samples(0.42f));
            const float* sine = wt.Table(Wave::Sine, 100.0f);
            float p = 0.0f, sweep = 1.0f, body = 1.0f, click = 0.4f;
            const float sweepDecay = DecayPerSample(28.0f), bodyDecay = DecayPerSample(7.5f),
                        clickDecay = DecayPerSample(900.0f);
            Noise n(11u);
            for (size_t i = 0; i < out.size(); ++i) {
                float x = Lookup(sine, p) * body + n.Next() * click;
                out[i] = SoftClip(x * 1.3f) * std::min(1.0f, i / 7.0f);
                Advance(p, (45.0f + 115.0f * sweep) / kRate);
                sweep *= sweepDecay;
                body *= bodyDecay;
                click *= clickDecay;
            }
            break;
        }
        case Instrument::Snare: {
            out.resize(samples(0.3f));
            Noise n(22u);
            BandPass bp(1900.0f, 0.7f);
            const float* sine = wt.Table(Wave::Sine, 200.0f);
            float p = 0.0f, rattle = 1.6f, tone = 0.6f, sweep = 1.0f;
            const float rattleDecay = DecayPerSample(16.0f), toneDecay = DecayPerSample(30.0f),
                        sweepDecay = DecayPerSample(40.0f);
            for (size_t i = 0; i < out.size(); ++i) {
                out[i] = (bp.Process(n.Next()) * rattle + Lookup(sine, p) * tone) * std::min(1.0f, i / 7.0f);
                Advance(p, (185.0f + 40.0f * sweep) / kRate);
                rattle *= rattleDecay;
                tone *= toneDecay;
                sweep *= sweepDecay;
            }
            break;
        }
        case Instrument::HatClosed:
        case Instrument::HatOpen: {
            bool open = inst == Instrument::HatOpen;
            out.resize(samples(open ? 0.3f : 0.07f));
            Noise n(open ? 44u : 33u);
            OnePole hp1, hp2;
            hp1.SetCutoff(6000.0f);
            hp2.SetCutoff(7500.0f);
            float level = 1.0f;
            const float decay = DecayPerSample(open ? 11.0f : 70.0f);
            for (size_t i = 0; i < out.size(); ++i) {
                out[i] = hp2.High(hp1.High(n.Next())) * level * std::min(1.0f, i / 5.0f);
                level *= decay;
            }
            break;
        }
    }
    return out;
}

// Where an instrument goes: its dry level and which bus carries it. Instruments on
// the room bus are also heard through the reverb; the lead also feeds the echo.
enum class Bus { Plain, Room, Lead };
struct Mix {
    float level;
    Bus bus;
};

Mix MixOf(Instrument inst) {
    switch (inst) {
        case Instrument::Pad: return {0.10f, Bus::Room};
        case Instrument::Bass: return {0.30f, Bus::Plain};
        case Instrument::Lead: return {0.16f, Bus::Lead};
        case Instrument::Pluck: return {0.09f, Bus::Room};
        case Instrument::Kick: return {0.55f, Bus::Plain};
        case Instrument::Snare: return {0.26f, Bus::Room};
        case Instrument::HatClosed: return {0.07f, Bus::Plain};
        case Instrument::HatOpen: return {0.06f, Bus::Plain};
    }
    return {0.1f, Bus::Plain};
}

constexpr float kRoomSend = 0.7f;   // reverb input per unit of the room bus
constexpr float kLeadSend = 0.35f;  // reverb input per unit of the lead
constexpr float kLeadEcho = 0.45f;  // echo input per unit of the lead

using NoteCache = std::map<std::tuple<int, int, int>, std::vector<float>>;

// The three buses of a stretch of music, indexed by Bus: plain (heard as it is), room
// (also sent to the reverb) and lead (also sent to the reverb and the echo), each a
// circular buffer of `length` samples.
struct Buses {
    float* bus[3];
    size_t length;
};

// Adds `notes` into `buses`, rendering each distinct note once into `cache`. Returns
// which buses were played on (bit 1 << Bus).
unsigned AddNotes(const std::vector<Note>& notes, double samplesPerBeat, const Buses& b, NoteCache& cache) {
    unsigned used = 0;
    for (const Note& n : notes) {
        int on = static_cast<int>(std::lround(n.beats * samplesPerBeat));
        auto key = std::make_tuple(static_cast<int>(n.instrument), n.midi, on);
        auto it = cache.find(key);
        if (it == cache.end()) it = cache.emplace(key, RenderNote(n.instrument, n.midi, on)).first;
        int64_t at = static_cast<int64_t>(std::llround(n.beat * samplesPerBeat));
        Mix m = MixOf(n.instrument);
        AddWrapped(b.bus[static_cast<int>(m.bus)], b.length, it->second, at, m.level * n.velocity);
        used |= 1u << static_cast<int>(m.bus);
    }
    return used;
}

// Mixes a song of `beats` beats at `bpm`: `notes` across the whole song and `backing`,
// a loop of `backingBeats` (a whole number of them fit in the song) made once and laid
// end to end under it; then the lead's echo and one room over everything, before the
// master stage.
//
// The room and lead buses carry the song's own last `warmup` samples in front of it, so
// the echo and the room run over the loop already warmed up: the state at the loop
// point is what the loop's end leaves behind. The effects run in one streaming pass
// with short delay lines, so the big buffers are each read or written once there.
std::vector<float> RenderSong(const std::vector<Note>& notes, int beats, const std::vector<Note>& backing,
                              int backingBeats, float bpm) {
    const double samplesPerBeat = kRate * 60.0 / bpm;
    const size_t length = static_cast<size_t>(std::llround(beats * samplesPerBeat));
    const size_t cycle = static_cast<size_t>(std::llround(backingBeats * samplesPerBeat));
    const size_t warmup = std::min<size_t>(kRate * 3 / 2, length);
    const size_t ext = warmup + length;
    std::vector<float> dry(length, 0.0f), room(ext, 0.0f), lead(ext, 0.0f);
    float* const song[3] = {dry.data(), room.data() + warmup, lead.data() + warmup};
    NoteCache cache;
    AddNotes(notes, samplesPerBeat, Buses{{song[0], song[1], song[2]}, length}, cache);
    {
        std::vector<float> loop(3 * cycle, 0.0f);
        unsigned used = AddNotes(
            backing, samplesPerBeat, Buses{{loop.data(), loop.data() + cycle, loop.data() + 2 * cycle}, cycle}, cache);
        cache.clear();
        for (int k = 0; k < 3; ++k) {
            if (!(used & (1u << k))) continue;
            const float* __restrict src = loop.data() + k * cycle;
            for (size_t start = 0; start < length; start += cycle) {
                float* __restrict d = song[k] + start;
                const size_t n = std::min(cycle, length - start);
                for (size_t i = 0; i < n; ++i) d[i] += src[i];
            }
        }
    }
    std::copy(room.begin() + length, room.end(), room.begin());
    std::copy(lead.begin() + length, lead.end(), lead.begin());
    // Dotted-eighth echo on the lead (heard, and sent to the room), then the room over
    // the room bus, the lead and the echoes, at half rate: wet[2i] = y[i] and
    // wet[2i + 1] = (y[i] + y[i + 1]) / 2, so each y adds to the sample before it too.
    Delay echo(static_cast<size_t>(samplesPerBeat * 0.75));
    Room reverb(0.8f);
    constexpr float kWet = 0.9f;
    // One step of the echo at sample n: returns the send; `heard` is what the mix hears.
    auto step = [&](size_t n, float& heard) {
        const float l = lead[n], e = echo.Out();
        echo.In(l + 0.38f * e);
        heard = room[n] + l + e * kLeadEcho;
        return room[n] * kRoomSend + l * kLeadSend + e * (kLeadEcho * 0.5f);
    };
    auto toDry = [&](size_t n, float v) {
        if (n >= warmup) dry[n - warmup] += v;
    };
    float yPrev = 0.0f, heard0 = 0.0f, heard1 = 0.0f;
    size_t n = 0;
    // Pairs wholly in the warm-up: nothing is heard yet.
    for (; n + 1 < ext && n + 1 < warmup; n += 2) {
        const float s0 = step(n, heard0), s1 = step(n + 1, heard1);
        yPrev = reverb.Process(0.5f * (s0 + s1));
    }
    for (; n + 1 < ext; n += 2) {
        const float s0 = step(n, heard0), s1 = step(n + 1, heard1);
        const float y = reverb.Process(0.5f * (s0 + s1));
        if (n > warmup) {  // n − 1, n and n + 1 are all in the song
            float* d = dry.data() + (n - warmup);
            d[-1] += kWet * (0.5f * (yPrev + y));
            d[0] += heard0;
            d[0] += kWet * y;
            d[1] += heard1;
        } else {
            if (n >= 1) toDry(n - 1, kWet * (0.5f * (yPrev + y)));
            toDry(n, heard0);
            toDry(n, kWet * y);
            toDry(n + 1, heard1);
        }
        yPrev = y;
    }
    if (n < ext) {  // an odd last sample
        step(n, heard0);
        toDry(n, heard0);
    }
    // The last pair's second half, and an odd last sample, hold the last y.
    if (ext >= 2) toDry(ext / 2 * 2 - 1, kWet * yPrev);
    if (ext % 2 == 1 && ext >= 2) toDry(ext - 1, kWet * yPrev);
    return dry;
}

// Soft saturation and level: the last stage of every song.
std::vector<float> Master(std::vector<float> mix) {
    float peak = 0.0f;
    for (float& v : mix) {
        v = SoftClip(v * 1.1f);
        peak = std::max(peak, std::abs(v));
    }
    if (peak > 0.0f) {
        const float k = 0.85f / peak;
        for (float& v : mix) v *= k;
    }
    return mix;
}

// --- arranging helpers ---

struct Chord {
    int root;                 // bass note (MIDI)
    std::vector<int> tones;   // pad voicing (MIDI)
};

void AddDrumBar(std::vector<Note>& notes, float bar, bool fourOnFloor, bool sixteenthHats, float hatLevel) {
    float b = bar * 4.0f;
    for (int beat = 0; beat < 4; ++beat) {
        if (fourOnFloor || beat % 2 == 0) notes.push_back({b + beat, 0.5f, 0, 1.0f, Instrument::Kick});
        if (beat % 2 == 1) notes.push_back({b + beat, 0.5f, 0, 1.0f, Instrument::Snare});
    }
    int steps = sixteenthHats ? 16 : 8;
    for (int s = 0; s < steps; ++s) {
        float at = b + s * 4.0f / steps;
        bool offbeat = sixteenthHats ? s % 4 == 2 : s % 2 == 1;
        if (offbeat && fourOnFloor)
            notes.push_back({at, 0.25f, 0, hatLevel * 1.2f, Instrument::HatOpen});
        else
            notes.push_back({at, 0.25f, 0, hatLevel * (s % 2 == 0 ? 1.0f : 0.6f), Instrument::HatClosed});
    }
}

void AddFill(std::vector<Note>& notes, float bar) {
    float b = bar * 4.0f + 3.0f;
    for (int s = 0; s < 4; ++s) notes.push_back({b + s * 0.25f, 0.25f, 0, 0.55f + 0.15f * s, Instrument::Snare});
}

void AddMelody(std::vector<Note>& notes, float offsetBeats, const std::vector<std::tuple<float, float, int>>& line,
               float velocity) {
    for (const auto& [beat, beats, midi] : line)
        notes.push_back({offsetBeats + beat, beats, midi, velocity, Instrument::Lead});
}

}  // namespace

std::vector<float> MenuLoop() {
    // C | Am | F | G, two bars each, played twice; the melody answers itself the second time.
    const Chord chords[4] = {{36, {60, 64, 67, 72}}, {45, {57, 60, 64, 69}}, {41, {57, 60, 65, 69}},
                             {43, {55, 59, 62, 67}}};
    // The backing repeats every 8 bars: it is made once as its own loop and laid twice.
    std::vector<Note> backing, notes;
    for (int bar = 0; bar < 8; ++bar) {
        const Chord& c = chords[bar / 2];
        float b = bar * 4.0f;
        for (int tone : c.tones) backing.push_back({b, 4.0f, tone, bar % 2 == 0 ? 0.9f : 0.75f, Instrument::Pad});
        // Bass: root, a push before beat 3, the fifth and the octave.
        backing.push_back({b + 0.0f, 1.4f, c.root, 1.0f, Instrument::Bass});
        backing.push_back({b + 1.5f, 0.45f, c.root, 0.7f, Instrument::Bass});
        backing.push_back({b + 2.0f, 0.9f, c.root + 7, 0.9f, Instrument::Bass});
        backing.push_back({b + 3.0f, 0.9f, c.root + 12, 0.8f, Instrument::Bass});
        AddDrumBar(backing, static_cast<float>(bar), false, false, bar < 2 ? 0.6f : 1.0f);
    }
    AddFill(backing, 7);
    for (int bar = 8; bar < 16; ++bar) {
        const Chord& c = chords[(bar / 2) % 4];
        float b = bar * 4.0f;
        // Arpeggio in the second half: chord tones an octave up, eighth notes.
        for (int s = 0; s < 8; ++s) {
                int tone = c.tones[(s * 3 + bar) % c.tones.size()] + 12;
                notes.push_back({b + s * 0.5f, 0.5f, tone, s % 2 == 0 ? 0.9f : 0.6f, Instrument::Pluck});
            }
    }
    AddMelody(notes, 0.0f,
              {{0, 1, 76}, {1, 1, 79}, {2, 2, 84}, {4, 1, 83}, {5, 1, 79}, {6, 2, 76},
               {8, 1, 76}, {9, 1, 81}, {10, 1.5f, 84}, {11.5f, 0.5f, 83}, {12, 1, 81}, {13, 1, 79}, {14, 2, 76},
               {16, 1, 77}, {17, 1, 81}, {18, 2, 84}, {20, 1, 86}, {21, 1, 84}, {22, 2, 81},
               {24, 1, 79}, {25, 1, 83}, {26, 1, 86}, {27, 1, 83}, {28, 3, 79}, {31, 1, 74}},
              0.9f);
    AddMelody(notes, 32.0f,
              {{0, 0.5f, 72}, {0.5f, 0.5f, 74}, {1, 1, 76}, {2, 1, 79}, {3, 1, 76}, {4, 2, 84}, {6, 2, 79},
               {8, 1, 81}, {9, 1, 84}, {10, 1, 88}, {11, 1, 84}, {12, 2, 81}, {14, 2, 76},
               {16, 1, 77}, {17, 1, 81}, {18, 1, 84}, {19, 1, 81}, {20, 1, 77}, {21, 1, 76}, {22, 2, 74},
               {24, 1.5f, 79}, {25.5f, 0.5f, 81}, {26, 1, 83}, {27, 1, 86}, {28, 2, 83}, {30, 2, 79}},
              0.9f);
    return Master(RenderSong(notes, 64, backing, 32, 100.0f));
}

std::vector<float> RaceLoop() {
    // Am | F | C | G, one bar each, six times: an intro of eight bars, then two lead phrases.
    const Chord chords[4] = {{33, {57, 60, 64, 69}}, {29, {57, 60, 65, 69}}, {36, {55, 60, 64, 67}},
                             {31, {55, 59, 62, 67}}};
    // Pads, bass and arpeggio repeat every 4 bars: made once as their own loop and laid
    // six times. Drums (intro, fills) and the lead run over the whole song.
    std::vector<Note> backing, notes;
    for (int bar = 0; bar < 4; ++bar) {
        const Chord& c = chords[bar];
        float b = bar * 4.0f;
        for (int tone : c.tones) backing.push_back({b, 4.0f, tone, 0.85f, Instrument::Pad});
        // Driving eighth-note bass with an octave jump on the off-beats.
        for (int s = 0; s < 8; ++s)
            backing.push_back({b + s * 0.5f, 0.42f, c.root + (s % 4 == 3 ? 12 : 0), s % 2 == 0 ? 1.0f : 0.75f,
                               Instrument::Bass});
        // Sixteenth-note arpeggio climbing through the chord.
        for (int s = 0; s < 16; ++s) {
            int tone = c.tones[s % c.tones.size()] + 12 * (1 + (s / 8) % 2);
            backing.push_back({b + s * 0.25f, 0.25f, tone, s % 4 == 0 ? 0.9f : 0.55f, Instrument::Pluck});
        }
    }
    for (int bar = 0; bar < 24; ++bar) {
        float b = bar * 4.0f;
        bool full = bar >= 4;
        AddDrumBar(notes, static_cast<float>(bar), full, full, full ? 1.0f : 0.7f);
        if (!full && bar % 2 == 1) notes.push_back({b + 3.5f, 0.5f, 0, 0.6f, Instrument::Snare});
    }
    AddFill(notes, 7);
    AddFill(notes, 15);
    AddFill(notes, 23);
    const std::vector<std::tuple<float, float, int>> phraseA = {
        {0, 1.5f, 76}, {1.5f, 0.5f, 74}, {2, 1, 72}, {3, 1, 74}, {4, 1.5f, 72}, {5.5f, 0.5f, 69}, {6, 2, 72},
        {8, 1.5f, 79}, {9.5f, 0.5f, 76}, {10, 1, 74}, {11, 1, 72}, {12, 1, 74}, {13, 1, 71}, {14, 2, 67}};
    const std::vector<std::tuple<float, float, int>> phraseAEnd = {
        {0, 1.5f, 76}, {1.5f, 0.5f, 74}, {2, 1, 72}, {3, 1, 74}, {4, 1.5f, 72}, {5.5f, 0.5f, 69}, {6, 2, 72},
        {8, 1.5f, 79}, {9.5f, 0.5f, 76}, {10, 1, 79}, {11, 1, 81}, {12, 2, 83}, {14, 2, 79}};
    const std::vector<std::tuple<float, float, int>> phraseB = {
        {0, 0.5f, 81}, {0.5f, 0.5f, 79}, {1, 1, 76}, {2, 1, 79}, {3, 1, 81}, {4, 1, 84}, {5, 1, 81}, {6, 2, 77},
        {8, 1, 79}, {9, 1, 76}, {10, 1, 72}, {11, 1, 76}, {12, 1.5f, 74}, {13.5f, 0.5f, 72}, {14, 2, 71}};
    const std::vector<std::tuple<float, float, int>> phraseBEnd = {
        {0, 0.5f, 81}, {0.5f, 0.5f, 79}, {1, 1, 76}, {2, 1, 79}, {3, 1, 81}, {4, 1, 84}, {5, 1, 81}, {6, 2, 77},
        {8, 1, 79}, {9, 1, 76}, {10, 1, 72}, {11, 1, 74}, {12, 2, 71}, {14, 2, 69}};
    AddMelody(notes, 32.0f, phraseA, 0.9f);
    AddMelody(notes, 48.0f, phraseAEnd, 0.9f);
    AddMelody(notes, 64.0f, phraseB, 0.95f);
    AddMelody(notes, 80.0f, phraseBEnd, 0.95f);
    return Master(RenderSong(notes, 96, backing, 16, 140.0f));
}

}  // namespace content::music
