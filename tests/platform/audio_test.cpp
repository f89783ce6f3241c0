// Sound: WAV decoding and clip files under the content root, the mixer (resampling, volume,
// looping, voices ending by themselves), the play and stop record, and audio sources that sound
// while their object is active.
#include "engine_fixture.h"
#include "platform/audio/audio.h"
#include "platform/audio/source.h"
#include "platform/content/content.h"
#include "platform/reflect/platform_types.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>

namespace seaside {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::HasSubstr;
using ::testing::Pointwise;

// ---- WAV files built in code ---------------------------------------------------------------------

void put16(std::vector<uint8_t>& out, uint32_t value) {
    // Low byte first, as RIFF stores its numbers. The casts drop everything above bit 15, so 22050
    // (0x5622) becomes the bytes 22 56.
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
    // The low half goes first to keep the whole word little-endian: 22050 becomes 22 56 00 00.
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// The size is passed apart from the body so that a chunk can declare more bytes than it holds.
// Exactly four characters of the tag are copied, which is why "fmt " carries its trailing space.
void putChunk(std::vector<uint8_t>& out, const char* tag, const std::vector<uint8_t>& body, uint32_t size) {
    out.insert(out.end(), tag, tag + 4);
    put32(out, size);
    out.insert(out.end(), body.begin(), body.end());
    // RIFF chunks start at even offsets. The pad byte is not part of the declared size, so a
    // reader has to skip it by itself: the 3-byte "LIST" body takes up 4 bytes.
    if (body.size() & 1u) out.push_back(0);
}

// The defaults describe a valid 16-bit mono PCM file, and a case overrides only what it is about.
// The cases use designated initializers, which must follow declaration order, so reordering these
// fields breaks them.
struct WavSpec {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    // Signed, so that 0 remains free to be written as a deliberately wrong block size.
    int blockAlign = -1; // -1: what channels and bits make
    int fmtSize = 16;
    bool withFmt = true;
    bool withData = true;
    // Declared size of the data chunk beyond its bytes (a truncated file).
    uint32_t missingData = 0;
    // A chunk before "fmt " that readers skip (odd-sized, so it is padded).
    bool extraChunk = false;
};

// Lays out the 12-byte RIFF/WAVE header, the optional "LIST" chunk, "fmt " and "data". The body is
// built first because the RIFF size written ahead of it counts all that follows that field, the
// "WAVE" tag included.
std::vector<uint8_t> wav(const WavSpec& spec, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> body{'W', 'A', 'V', 'E'};
    if (spec.extraChunk) putChunk(body, "LIST", {1, 2, 3}, 3);
    if (spec.withFmt) {
        std::vector<uint8_t> fmt;
        put16(fmt, spec.format);
        put16(fmt, spec.channels);
        put32(fmt, spec.rate);
        // Bytes per frame: 2 channels of 8 bits give 2, and so does one channel of 16 bits.
        const uint16_t align = spec.blockAlign >= 0 ? static_cast<uint16_t>(spec.blockAlign)
                                                    : static_cast<uint16_t>(spec.channels * spec.bits / 8);
        // The byte rate follows from the two fields around it: 22050 Hz with 2-byte frames gives
        // 44100.
        put32(fmt, spec.rate * align);
        put16(fmt, align);
        put16(fmt, spec.bits);
        // The extension adds 2 + 2 + 4 + 2 + 14 = 24 bytes to the 16 written so far, which makes
        // the 40 used below. Its declared 22 leaves out the size field itself.
        if (spec.format == 0xFFFE) {
            put16(fmt, 22);        // extension size
            put16(fmt, spec.bits); // valid bits
            put32(fmt, 0);         // channel mask
            put16(fmt, 1);         // sub-format: PCM, then the rest of its GUID
            for (int i = 0; i < 14; ++i)
                fmt.push_back(0);
        }
        // Cuts or zero-fills the chunk to the wanted length. With fmtSize 14 the bits field,
        // written last, is lost; the extensible header already has its 40 bytes and stays as it
        // is.
        fmt.resize(static_cast<size_t>(spec.format == 0xFFFE ? 40 : spec.fmtSize));
        putChunk(body, "fmt ", fmt, static_cast<uint32_t>(fmt.size()));
    }
    // missingData raises only the declared size and writes nothing: 4 bytes of samples with 1000
    // missing are announced as 1004.
    if (spec.withData) putChunk(body, "data", data, static_cast<uint32_t>(data.size()) + spec.missingData);
    std::vector<uint8_t> file{'R', 'I', 'F', 'F'};
    put32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// The cast to unsigned keeps the two's complement bits, so -32768 is stored as 0x8000, in the file
// 00 80.
std::vector<uint8_t> samples16(std::initializer_list<int16_t> values) {
    std::vector<uint8_t> out;
    for (int16_t v : values)
        put16(out, static_cast<uint16_t>(v));
    return out;
}

// ---- Decoding -------------------------------------------------------------------------------------

TEST(AudioWavTest, PcmOfEveryReadFormatDecodesToUnitSamples) {
    struct Case {
        const char* what;
        WavSpec spec;
        std::vector<uint8_t> data;
        int channels;
        std::vector<float> samples;
    };
    // 16-bit samples are expected over 32768, so -32768 gives exactly -1 while 32767 stays just
    // below 1. 8-bit samples are unsigned around 128: 0 gives -1, 255 gives 127/128 and 64 gives
    // -0.5. In the partial case three values make one whole stereo frame, and the 300 left over is
    // dropped.
    const std::vector<Case> cases = {
        {"16-bit mono", {}, samples16({-32768, 0, 16384, 32767}), 1, {-1.0f, 0.0f, 0.5f, 32767.0f / 32768}},
        {"8-bit stereo",
         {.channels = 2, .bits = 8},
         {0, 128, 255, 64},
         2,
         {-1.0f, 0.0f, 127.0f / 128, -0.5f}},
        {"extensible header", {.format = 0xFFFE}, samples16({8192}), 1, {0.25f}},
        {"unknown chunk skipped", {.extraChunk = true}, samples16({-16384}), 1, {-0.5f}},
        {"partial last frame dropped",
         {.channels = 2},
         samples16({100, 200, 300}),
         2,
         {100.0f / 32768, 200.0f / 32768}},
        {"no samples", {}, {}, 1, {}},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<Pcm> pcm = decodeWav(wav(c.spec, c.data), error);
        // Must be an ASSERT: the lines below dereference the optional, which is empty after a
        // refusal.
        ASSERT_TRUE(pcm) << c.what << ": " << error;
        EXPECT_EQ(pcm->channels, c.channels) << c.what;
        EXPECT_EQ(pcm->sampleRate, 22050) << c.what;
        // Exact comparison works since dividing by 128 or 32768, both powers of two, loses nothing
        // in a float.
        EXPECT_EQ(pcm->samples, c.samples) << c.what;
    }
}

TEST(AudioWavTest, MalformedFilesAreRefusedSayingWhy) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char* error;
    };
    const std::vector<uint8_t> tone = samples16({1, 2});
    // Byte 36 in the truncation message follows from wav(): 12 bytes of header, then 8 + 16 bytes
    // of "fmt ". The block size case states 0 where one 16-bit channel needs 2.
    const std::vector<Case> cases = {
        {{}, "not a WAV file"},
        {{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a WAV file"},
        {wav({.withFmt = false}, tone), "no \"fmt \" chunk"},
        {wav({.withData = false}, tone), "no \"data\" chunk"},
        {wav({.missingData = 1000}, tone), "chunk \"data\" at byte 36 runs past the end of the file"},
        {wav({.fmtSize = 14}, tone), "\"fmt \" chunk of 14 bytes is too short"},
        {wav({.format = 3, .bits = 32}, tone), "format code 3 is not PCM"},
        {wav({.bits = 24}, tone), "24-bit samples"},
        {wav({.channels = 6}, tone), "6 channels"},
        {wav({.rate = 0}, tone), "sample rate 0 Hz"},
        {wav({.blockAlign = 0}, tone), "block size 0 does not fit 1 channel(s) of 16 bits"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(decodeWav(c.bytes, error)) << c.error;
        EXPECT_THAT(error, HasSubstr(c.error));
    }
}

// ---- Clip files -----------------------------------------------------------------------------------

class AudioFileTest : public test::EngineTest {
public:
    AudioFileTest() {
        registerPlatformTypes();
        std::string pattern = (fs::temp_directory_path() / "seaside_audio_XXXXXX").string();
        // mkdtemp overwrites the six X's in the buffer it is given, hence the mutable string. It
        // creates a new directory on each call, so tests running side by side do not share files.
        if (mkdtemp(pattern.data())) base = pattern;
        root = base / "content";
        fs::create_directories(root);
    }
    ~AudioFileTest() override { fs::remove_all(base); }

    // An empty `under` means the content root; passing base places the file beside the root, where
    // clip paths must not reach.
    void write(const std::string& relative, const std::vector<uint8_t>& bytes, const fs::path& under = {}) {
        const fs::path file = (under.empty() ? root : under) / relative;
        fs::create_directories(file.parent_path());
        // The stream is a temporary and closes at the end of this statement, so the bytes are
        // flushed before a test goes on to load the file.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Only declares the clip. The file is read by load() or loadClips(), so a test may write it
    // before or after this call.
    AudioClip& clip(const std::string& name, const std::string& path) {
        AudioClip& made = engine.assets().create<AudioClip>(name);
        made.path = path;
        return made;
    }

    fs::path base; // holds the content root and a folder beside it
    fs::path root;
};

TEST_F(AudioFileTest, AClipDecodesItsFileUnderTheRootOnce) {
    write("sounds/beep.wav", wav({.rate = 11025}, samples16({16384, -16384})));
    // A ".." is not refused as such: this path leaves sounds and comes back, and what it resolves
    // to is still under the root.
    AudioClip& beep = clip("Sound_Beep", "sounds/../sounds/beep.wav");
    std::string error;
    ASSERT_TRUE(beep.load(root, error)) << error;
    EXPECT_EQ(beep.pcm().sampleRate, 11025);
    EXPECT_EQ(beep.pcm().samples, (std::vector<float>{0.5f, -0.5f}));
    // Decoded once: the file is not read again.
    fs::remove(root / "sounds/beep.wav");
    EXPECT_TRUE(beep.load(root, error));
    EXPECT_EQ(beep.pcm().frames(), 2u);
}

TEST_F(AudioFileTest, PathsKeepInsideTheRootAndFaultsNameTheFile) {
    // A valid WAV, so its refusals below are due to where it lies and not to what it holds.
    write("outside.wav", wav({}, samples16({1})), base);
    write("sounds/bad.wav", {'n', 'o', 'p', 'e'});
    fs::create_directories(root / "sounds/folder.wav");
    // By its spelling this path stays inside the root; only following the link shows that it ends
    // outside, so a check on the text alone would accept it.
    fs::create_symlink(base / "outside.wav", root / "sounds/link.wav");
    struct Case {
        const char* path;
        const char* error;
    };
    const Case cases[] = {
        {"sounds/missing.wav", "sounds/missing.wav: audio clip Sound: no such file"},
        {"sounds/bad.wav", "sounds/bad.wav: audio clip Sound: not a WAV file (no RIFF/WAVE header)"},
        {"../outside.wav", "../outside.wav: audio clip Sound: \"../outside.wav\" leaves the content root"},
        {"sounds/link.wav", "\"sounds/link.wav\" leaves the content root (through a symbolic link)"},
        {"/etc/passwd", "\"/etc/passwd\" is an absolute path"},
        {"sounds\\bad.wav", "write paths with forward slashes"},
        {"sounds/folder.wav", "audio clip Sound: sounds/folder.wav is not a file"},
        {"", "audio clip Sound: no path given"},
    };
    for (const Case& c : cases) {
        std::string error;
        AudioClip& named = engine.assets().create<AudioClip>(std::string("Sound"));
        named.path = c.path;
        EXPECT_FALSE(named.load(root, error)) << c.path;
        EXPECT_THAT(error, HasSubstr(c.error));
        EXPECT_FALSE(named.loaded());
        // `named` refers to an asset of the library, so emptying it has to come after the last
        // check. It also keeps the clips of different cases, all called "Sound", from piling up.
        engine.assets().clear();
    }
}

TEST_F(AudioFileTest, LoadingTheClipsLogsOneLinePerFaultyClipAndKeepsTheRest) {
    write("sounds/good.wav", wav({}, samples16({1, 2, 3})));
    AudioClip& good = clip("Sound_Good", "sounds/good.wav");
    clip("Sound_Missing", "sounds/missing.wav");
    clip("Sound_Escape", "../x.wav");
    // The result is the number of clips that failed: of three declared, the missing one and the
    // escaping one. Zero therefore means that all loaded.
    EXPECT_EQ(engine.audio().loadClips(root), 2u);
    EXPECT_TRUE(good.loaded());
    EXPECT_EQ(log.count(LogLevel::Error), 2);
    EXPECT_TRUE(log.contains(LogLevel::Error, "sounds/missing.wav: audio clip Sound_Missing: no such file"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "../x.wav: audio clip Sound_Escape:"));
}

TEST_F(AudioFileTest, ABuildPlacesSourcesThatPlayTheirDeclaredClip) {
    write("sounds/horn.wav", wav({}, samples16({1000, 2000})));
    const auto text = [&](const std::string& relative, const std::string& body) {
        write(relative, std::vector<uint8_t>(body.begin(), body.end()));
    };
    text("build.json", R"({ "format": 1, "scenes": ["scenes/a.scene.json"], "assets": ["assets/"] })");
    text("assets/sounds.asset.json", R"({ "format": 1, "assets": [
        { "type": "Seaside.Audio.AudioClip", "name": "Sound_Horn", "path": "sounds/horn.wav" } ] })");
    // The component is named once by its short and once by its full type name. Both objects refer
    // to the same clip, but only the first is active, which is why a single voice is expected.
    text("scenes/a.scene.json", R"({ "format": 1, "objects": [
        { "name": "Horn", "components": [
          { "type": "AudioSource", "clip": "Sound_Horn", "volume": 0.5, "loop": true } ] },
        { "name": "Quiet Horn", "active": false, "components": [
          { "type": "Seaside.Audio.AudioSource", "clip": "Sound_Horn" } ] } ] })");
    Content content(engine);
    // The streamed message is evaluated only if the check fails, so front() is not called on an
    // empty issue list after a good load.
    ASSERT_TRUE(content.loadBuild(root)) << content.issues().front().text();
    // Loading comes before the scene, so the voice that starts with Horn already has samples; a
    // voice without any ends at the next mix.
    ASSERT_EQ(engine.audio().loadClips(content.root()), 0u);
    ASSERT_TRUE(engine.loadSceneNow(0));
    ASSERT_EQ(engine.audio().voices().size(), 1u);
    const Voice& voice = engine.audio().voices().front();
    EXPECT_EQ(voice.object, "Horn");
    EXPECT_EQ(voice.volume, 0.5f);
    EXPECT_TRUE(voice.loop);
    EXPECT_EQ(voice.clip->pcm().frames(), 2u);
}

// ---- The mixer ------------------------------------------------------------------------------------

class AudioMixTest : public test::EngineTest {
public:
    AudioMixTest() { registerPlatformTypes(); }

    // Hands over the samples directly, so the mixer tests need no files. Two channels are
    // interleaved, left first. The running number gives each clip its own name, which keeps counts
    // looked up by clip name apart.
    AudioClip& clip(std::vector<float> samples, int rate, int channels = 1) {
        AudioClip& made = engine.assets().create<AudioClip>("Clip " + std::to_string(++clips_));
        made.setPcm({.channels = channels, .sampleRate = rate, .samples = std::move(samples)});
        return made;
    }
    // `frames` stereo frames of what the service mixes.
    std::vector<float> mix(size_t frames, int rate) {
        // Filled with 7 so that an entry the service leaves unwritten stands out. Tests expecting
        // 0 thereby also show that Audio::mix replaces the buffer's content, while mixVoices adds
        // to it.
        std::vector<float> out(frames * 2, 7.0f);
        engine.audio().mix(out, rate);
        return out;
    }
    // The left channel only.
    static std::vector<float> left(const std::vector<float>& stereo) {
        std::vector<float> out;
        // Stereo frames are interleaved, so the left samples sit at the even indices.
        for (size_t i = 0; i < stereo.size(); i += 2)
            out.push_back(stereo[i]);
        return out;
    }

    Audio& audio() { return engine.audio(); }

private:
    int clips_ = 0;
};

TEST_F(AudioMixTest, AMonoClipAtTheOutputRateSoundsOnBothSidesAtItsVolume) {
    // At equal rates each frame is sample times volume, written to both sides: 0.5 * 0.5 = 0.25,
    // then -0.5 and 0.125. These values are exact in binary, so no tolerance is needed.
    const uint64_t voice = audio().play(clip({0.5f, -1.0f, 0.25f}, 100), "Horn", 0.5f);
    EXPECT_THAT(mix(3, 100), ElementsAre(0.25f, 0.25f, -0.5f, -0.5f, 0.125f, 0.125f));
    // Every sample has been heard: the voice ends by itself.
    EXPECT_FALSE(audio().isPlaying(voice));
}

TEST_F(AudioMixTest, AStereoClipKeepsItsSides) {
    // Opposite signs on the two sides make a mixdown visible, as their average would be 0.
    audio().play(clip({0.1f, -0.1f, 0.2f, -0.2f}, 100, 2), "Horn");
    EXPECT_THAT(mix(2, 100), ElementsAre(0.1f, -0.1f, 0.2f, -0.2f));
}

TEST_F(AudioMixTest, OtherRatesAreResampledByLinearInterpolation) {
    struct Case {
        const char* what;
        int clipRate;
        int outputRate;
        bool loop;
        std::vector<float> left;
    };
    // The read position moves by clipRate / outputRate per output frame. For "down" that is 4/3:
    // positions 0, 4/3, 8/3 and 4 give 0.5, a third of the way from 1 to 0 (2/3), two thirds of
    // the way from 0 to -1 (-2/3), and silence past the end. In "up", position 3.5 lies between -1
    // and silence, giving -0.5; when looping it lies between -1 and 0.5, giving -0.25.
    const std::vector<Case> cases = {
        // Between samples; after the last comes silence, then the voice has ended.
        {"up", 100, 200, false, {0.5f, 0.75f, 1, 0.5f, 0, -0.5f, -1, -0.5f, 0, 0}},
        {"down", 400, 300, false, {0.5f, 2.0f / 3, -2.0f / 3, 0}},
        {"up, looping: the last sample leads back to the first",
         100,
         200,
         true,
         {0.5f, 0.75f, 1, 0.5f, 0, -0.5f, -1, -0.25f, 0.5f, 0.75f}},
        {"three halves", 300, 200, false, {0.5f, 0.5f, -1, 0, 0}},
    };
    for (const Case& c : cases) {
        // The looping case leaves its voice sounding, and without this it would add to the next
        // case's output.
        audio().clear();
        audio().play(clip({0.5f, 1, 0, -1}, c.clipRate), "Horn", 1, c.loop);
        // The expected list also sets how many frames are mixed, so the non-looping cases run past
        // their clip's end and the voice is gone afterwards. The tolerance is for the thirds.
        EXPECT_THAT(left(mix(c.left.size(), c.outputRate)), Pointwise(FloatNear(1e-6f), c.left)) << c.what;
        EXPECT_EQ(audio().voices().size(), c.loop ? 1u : 0u) << c.what;
    }
}

TEST_F(AudioMixTest, ALoopGoesOnAcrossMixesAndStopsOnlyWhenStopped) {
    AudioClip& tone = clip({0.1f, 0.2f, 0.3f}, 100);
    const uint64_t voice = audio().play(tone, "Engine", 1, true);
    // Four frames of a three-sample clip wrap once, and the position is kept in the voice: the
    // next mix goes on at 0.2 rather than starting over.
    EXPECT_THAT(left(mix(4, 100)), ElementsAre(0.1f, 0.2f, 0.3f, 0.1f));
    EXPECT_THAT(left(mix(4, 100)), ElementsAre(0.2f, 0.3f, 0.1f, 0.2f));
    audio().stop(voice, "Engine", tone.name());
    EXPECT_THAT(left(mix(2, 100)), ElementsAre(0, 0));
}

TEST_F(AudioMixTest, VoicesAddUpAndTheSumIsClipped) {
    audio().play(clip({0.75f, 0.25f, -0.75f}, 100), "A");
    audio().play(clip({0.5f, 0.25f, -0.5f, 0.5f}, 100), "B");
    // 0.75 + 0.5 is cut to 1 and its negative counterpart to -1. A has ended by the fourth frame,
    // leaving B's 0.5 alone.
    std::vector<float> floats = left(mix(4, 100));
    EXPECT_THAT(floats, ElementsAre(1.0f, 0.5f, -1.0f, 0.5f));
    // The four frames above used up A and B, so only C and D sound here, with sums 1.5, 1.0 and
    // -1.5. Full scale is 32767 both ways, so a clipped negative gives -32767 and not -32768.
    audio().play(clip({0.75f, 0.5f, -1.0f}, 100), "C");
    audio().play(clip({0.75f, 0.5f, -0.5f}, 100), "D");
    std::vector<int16_t> shorts(6);
    audio().mix(shorts, 100);
    EXPECT_THAT(shorts, ElementsAre(32767, 32767, 32767, 32767, -32767, -32767));
}

TEST_F(AudioMixTest, VoicesWithoutSamplesEndAtTheNextMix) {
    AudioClip& unloaded = engine.assets().create<AudioClip>("Sound_NeverLoaded");
    // play() takes a clip without samples and returns an id as usual; the voice counts as playing
    // until a mix finds nothing to read.
    const uint64_t silent = audio().play(unloaded, "Horn");
    const uint64_t gone = audio().play(clip({0.5f, 0.5f}, 100), "Horn");
    EXPECT_TRUE(audio().isPlaying(silent));
    // The asset library is emptied under a sounding voice.
    engine.assets().clear();
    EXPECT_THAT(mix(2, 100), ElementsAre(0, 0, 0, 0));
    EXPECT_FALSE(audio().isPlaying(silent));
    EXPECT_FALSE(audio().isPlaying(gone));
}

TEST_F(AudioMixTest, MixingAddsToWhatTheBufferHoldsAndNeedsAnOutputRate) {
    AudioClip& tone = clip({0.5f, 0.5f}, 100);
    // A hand-made voice goes straight to mixVoices, because the service's own mix would not keep
    // the buffer's earlier content.
    std::vector<Voice> voices{{.id = 1, .clip = &tone, .object = "Horn", .volume = 0.5f}};
    std::vector<float> out{0.25f, -0.25f};
    // A rate of 0 has to leave both position and buffer alone, since the step per frame is a
    // division by the output rate.
    mixVoices(voices, out, 0);
    EXPECT_EQ(voices.front().position, 0.0);
    EXPECT_THAT(out, ElementsAre(0.25f, -0.25f));
    // Position counts clip frames and advances by 100 / 100 = 1. The voice adds 0.5 * 0.5 = 0.25
    // to each side: 0.25 becomes 0.5 and -0.25 becomes 0.
    mixVoices(voices, out, 100);
    EXPECT_EQ(voices.front().position, 1.0);
    EXPECT_THAT(out, ElementsAre(0.5f, 0.0f));
}

TEST_F(AudioMixTest, VolumesAreKeptBetweenZeroAndOne) {
    AudioClip& tone = clip({0.5f, 0.5f}, 100);
    const uint64_t loud = audio().play(tone, "A", 3.0f);
    const uint64_t negative = audio().play(tone, "B", -1.0f);
    // Ordering comparisons with NaN are false, so a plain clamp can let it through, and it would
    // then spoil every sum it enters. It is expected to end up as 0.
    const uint64_t nan = audio().play(tone, "C", std::nanf(""));
    EXPECT_EQ(audio().voices()[0].volume, 1.0f);
    EXPECT_EQ(audio().voices()[1].volume, 0.0f);
    EXPECT_EQ(audio().voices()[2].volume, 0.0f);
    audio().setVolume(loud, 0.5f);
    audio().setVolume(negative, 0.25f);
    audio().setVolume(nan, 0.25f);
    // One voice gives 0.5 * 0.5 = 0.25 and the other two 0.25 * 0.5 = 0.125 each, 0.5 in all. The
    // later volumes thus reach voices that started out muted.
    EXPECT_THAT(left(mix(1, 100)), ElementsAre(0.5f * 0.5f + 0.25f * 0.5f * 2));
}

TEST_F(AudioMixTest, TheOldestVoiceMakesRoomWhenAllAreSounding) {
    AudioClip& tone = clip({0.5f}, 100);
    const uint64_t first = audio().play(tone, "Horn 0");
    // Starts at 1 because the first voice is already sounding, so the loop fills the limit
    // exactly. Nothing is mixed in between; otherwise these one-sample voices would end and free
    // their places.
    for (size_t i = 1; i < Audio::kMaxVoices; ++i)
        audio().play(tone, "Horn " + std::to_string(i));
    EXPECT_TRUE(audio().isPlaying(first));
    const uint64_t newest = audio().play(tone, "Horn last");
    EXPECT_FALSE(audio().isPlaying(first));
    EXPECT_TRUE(audio().isPlaying(newest));
    EXPECT_EQ(audio().voices().size(), Audio::kMaxVoices);
    // Every play counts, the one cut short too.
    EXPECT_EQ(audio().count(tone.name()).plays, static_cast<int64_t>(Audio::kMaxVoices) + 1);
}

// ---- Sources and the record -----------------------------------------------------------------------

class AudioSourceTest : public AudioMixTest {
public:
    // On an inactive object, so each test starts the sound where it means to.
    AudioSource& source(const std::string& name, AudioClip& played) {
        // The object is inactive before the source is added, so a test can still set loop or
        // playOnActivate before setActive(true) starts the sound.
        SceneObject& object = engine.createObject(name);
        object.setActive(false);
        AudioSource& made = object.addComponent<AudioSource>();
        made.clip = &played;
        return made;
    }
    // Builds an expected record entry; together with stop() it lets a test spell out the record in
    // order, starting with the frame number.
    static SoundEvent play(int64_t frame, const char* object, const std::string& clip) {
        return {frame, object, clip, SoundAction::Play};
    }
    static SoundEvent stop(int64_t frame, const char* object, const std::string& clip) {
        return {frame, object, clip, SoundAction::Stop};
    }
};

TEST_F(AudioSourceTest, ASourcePlaysWhileItsObjectIsActive) {
    AudioClip& chirp = clip({0.5f, 0.5f}, 100);
    AudioSource& pickup = source("Seat Effect 0", chirp);
    // Moves off frame 0 so that the record's frame numbers mean something: the play is expected at
    // frame 2 and, after one more frame, the stop at 3.
    engine.runFrames(2);
    pickup.object().setActive(true);
    EXPECT_TRUE(pickup.isPlaying());
    ASSERT_EQ(audio().voices().size(), 1u);
    EXPECT_EQ(audio().voices().front().object, "Seat Effect 0");
    engine.frame();
    pickup.object().setActive(false);
    EXPECT_FALSE(pickup.isPlaying());
    EXPECT_TRUE(audio().voices().empty());
    EXPECT_THAT(audio().record(),
                ElementsAre(play(2, "Seat Effect 0", chirp.name()), stop(3, "Seat Effect 0", chirp.name())));
    // SoundCount holds plays first, then stops.
    EXPECT_EQ(audio().count(chirp.name()), (SoundCount{1, 1}));
}

TEST_F(AudioSourceTest, EveryWayOfEndingTheObjectOrSourceStopsTheSound) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas below capture nothing and get the
        // engine and the source as arguments.
        void (*end)(Engine&, AudioSource&);
    };
    const Case cases[] = {
        {"object deactivated", [](Engine&, AudioSource& s) { s.object().setActive(false); }},
        {"parent deactivated",
         [](Engine&, AudioSource& s) { s.object().transform().parent()->object().setActive(false); }},
        {"source disabled", [](Engine&, AudioSource& s) { s.setEnabled(false); }},
        {"object destroyed", [](Engine& e, AudioSource& s) { e.destroy(s.object()); }},
        {"source destroyed", [](Engine& e, AudioSource& s) { e.destroy(s); }},
        {"Stop", [](Engine&, AudioSource& s) { s.Stop(); }},
    };
    AudioClip& thud = clip({0.5f, 0.5f}, 100);
    for (const Case& c : cases) {
        // All cases share one clip and the counts are kept by clip name, so they have to restart
        // at zero for {1, 1} to hold in each case.
        audio().clear();
        SceneObject& rock = engine.createObject("Rock");
        AudioSource& hit = source("Hit Sound", thud);
        // The parent is there for the "parent deactivated" case, and it also lets destroying Rock
        // clean up whatever is left of the source.
        hit.object().transform().setParent(&rock.transform());
        hit.object().setActive(true);
        ASSERT_TRUE(hit.isPlaying()) << c.what;
        c.end(engine, hit);
        // Checking after a whole frame covers an ending that takes effect within the call as well
        // as one completed during the frame.
        engine.frame();
        EXPECT_TRUE(audio().voices().empty()) << c.what;
        EXPECT_EQ(audio().count(thud.name()), (SoundCount{1, 1})) << c.what;
        // For most cases this tears down a source whose sound has already stopped, which must not
        // count as a second stop.
        engine.destroy(rock);
        engine.frame();
        // Nothing more once the sound is stopped.
        EXPECT_EQ(audio().count(thud.name()), (SoundCount{1, 1})) << c.what;
    }
}

TEST_F(AudioSourceTest, PlayAndStopAnswerOnlyAnActiveSourceWithAClip) {
    AudioClip& horn = clip({0.5f, 0.5f, 0.5f}, 100);
    AudioSource& manual = source("Horn", horn);
    // With this off, activating the object starts nothing, so what follows in the record comes
    // from the explicit calls alone.
    manual.playOnActivate = false;
    manual.Play(); // inactive object
    manual.object().setActive(true);
    EXPECT_FALSE(manual.isPlaying());
    manual.Stop(); // nothing was playing
    EXPECT_TRUE(audio().record().empty());

    manual.Play();
    manual.Play(); // a restart: the first sound stops, a new one plays
    ASSERT_EQ(audio().voices().size(), 1u);
    // The restart counts as play, stop, play, hence two plays and one stop. The Stop below then
    // brings the stops to 2, and repeating it adds nothing.
    EXPECT_EQ(audio().count(horn.name()), (SoundCount{2, 1}));
    manual.Stop();
    manual.Stop();
    EXPECT_EQ(audio().count(horn.name()), (SoundCount{2, 2}));

    manual.clip = nullptr;
    manual.Play();
    EXPECT_TRUE(audio().voices().empty());
    // Play, stop, play, stop: the calls on an inactive object, on a silent source and without a
    // clip left no entry.
    EXPECT_EQ(audio().record().size(), 4u);
}

TEST_F(AudioSourceTest, TheRecordDoesNotDependOnWhetherTheSoundWasMixed) {
    AudioClip& chirp = clip({0.5f, 0.5f}, 100);
    AudioSource& pickup = source("Seat Effect 1", chirp);
    pickup.object().setActive(true);
    // Ten frames are more than the clip's two, so the voice has ended by itself before the object
    // is deactivated. Still exactly one stop is expected, so a run without any mixing leaves the
    // same counts.
    mix(10, 100); // heard to its end
    EXPECT_FALSE(pickup.isPlaying());
    pickup.object().setActive(false);
    EXPECT_EQ(audio().count(chirp.name()), (SoundCount{1, 1}));
}

TEST_F(AudioSourceTest, SettingTheVolumeChangesASoundingSource) {
    AudioClip& tone = clip({0.5f, 0.5f, 0.5f}, 100, 1);
    AudioSource& engineSound = source("Engine Sound", tone);
    engineSound.loop = true;
    engineSound.object().setActive(true);
    EXPECT_THAT(left(mix(1, 100)), ElementsAre(0.5f));
    // Reaches the voice already sounding as well as the field: the next sample comes out as 0.5 *
    // 0.5 = 0.25 without a restart.
    engineSound.setVolume(0.5f);
    EXPECT_THAT(left(mix(1, 100)), ElementsAre(0.25f));
    EXPECT_EQ(engineSound.volume, 0.5f);
}

TEST_F(AudioSourceTest, ACloneSoundsOnItsOwn) {
    AudioClip& chirp = clip({0.5f, 0.5f}, 100);
    AudioSource& original = source("Join Effect", chirp);
    original.object().setActive(true);
    // The original is active, so its copy is too and starts a voice of its own at once. Both share
    // the clip, and the "(Clone)" in the object's name tells their entries apart. No frame has
    // run, so all entries carry frame 0.
    SceneObject& copy = engine.instantiate(original.object());
    AudioSource& cloned = *copy.getComponent<AudioSource>();
    EXPECT_EQ(cloned.clip, &chirp);
    ASSERT_EQ(audio().voices().size(), 2u);
    copy.setActive(false);
    EXPECT_TRUE(original.isPlaying());
    EXPECT_FALSE(cloned.isPlaying());
    EXPECT_THAT(audio().record(),
                ElementsAre(play(0, "Join Effect", chirp.name()), play(0, "Join Effect(Clone)", chirp.name()),
                            stop(0, "Join Effect(Clone)", chirp.name())));
}

TEST_F(AudioSourceTest, TheRecordKeepsItsLatestEntriesAndCountsThemAll) {
    AudioClip& tick = clip({0.1f}, 100);
    // Five plays more than the record holds push out tickers 0 to 4, so the oldest one left is
    // "Ticker 5". The counts are kept apart from the entries and still include the dropped ones.
    for (size_t i = 0; i < kRecentEntries + 5; ++i)
        audio().play(tick, "Ticker " + std::to_string(i));
    EXPECT_EQ(audio().record().size(), kRecentEntries);
    EXPECT_EQ(audio().record().dropped(), 5);
    EXPECT_EQ(audio().record().front().object, "Ticker 5");
    EXPECT_EQ(audio().record().back().object, "Ticker " + std::to_string(kRecentEntries + 4));
    EXPECT_EQ(audio().count(tick.name()).plays, static_cast<int64_t>(kRecentEntries) + 5);
    // Resets the entries, the dropped total, the counts and the voices together, which is what
    // lets other tests reuse one engine for several cases.
    audio().clear();
    EXPECT_TRUE(audio().record().empty());
    EXPECT_EQ(audio().record().dropped(), 0);
    EXPECT_TRUE(audio().counts().empty());
    EXPECT_TRUE(audio().voices().empty());
}

} // namespace
} // namespace seaside
