/*
 * Checks that preferences come back from disk bit for bit, that a save failing before its file is
 * in place keeps the earlier one, and that a damaged file is set aside and not loaded. The usual
 * path is Open, some Set calls, Save and Reopen. Reopen drops what was not saved, so the getters
 * after it answer from the file. The log is the second result: tests count its entries and search
 * their text, and clear it before a phase that must be silent. Save failures are injected by
 * naming a step, which is set back to None before a save that has to succeed.
 */
#include "PrefsTest.h"
#include "platform/prefs/PrefsFile.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;
using Step = PreferenceStore::SaveStep;

void WriteFile(const std::string& path, const std::string& bytes) {
    // Binary mode keeps newlines and nul bytes as given, and truncation drops longer old contents.
    // The directory has to exist already. The stream closes on return, so the bytes are there for
    // the next Open.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

int CountLevel(LogLevel level) {
    int n = 0;
    for (const LogEntry& e : Log::Entries()) n += e.level == level;
    return n;
}

// Gives an empty string when no entry has the level, so a search in the result then fails the
// expectation instead of reading past the log.
std::string FirstText(LogLevel level) {
    for (const LogEntry& e : Log::Entries())
        if (e.level == level) return e.text;
    return {};
}

// One preference of a chosen kind: `kind` is 'i', 'f' or 's' and decides which of the value fields
// counts. The others stay at zero or empty.
struct PrefEntry {
    std::string key;
    char kind;
    int intValue = 0;
    // Kept as a bit pattern and not as a float, so that a NaN's payload and the sign of zero can
    // be stated and compared exactly.
    uint32_t floatBits = 0;
    std::string stringValue;
};

PrefEntry I(std::string key, int v) { return {std::move(key), 'i', v, 0, {}}; }
// Takes the bits of the float, so 0x3f800000 stands for 1.0f.
PrefEntry F(std::string key, uint32_t bits) { return {std::move(key), 'f', 0, bits, {}}; }
PrefEntry S(std::string key, std::string v) { return {std::move(key), 's', 0, 0, std::move(v)}; }

void Store(const PrefEntry& e) {
    if (e.kind == 'i') PreferenceStore::SetInt(e.key, e.intValue);
    // The bit cast hands the pattern over unchanged, where a numeric conversion would turn
    // 0x3f800000 into about 1.07e9.
    if (e.kind == 'f') PreferenceStore::SetFloat(e.key, std::bit_cast<float>(e.floatBits));
    if (e.kind == 's') PreferenceStore::SetString(e.key, e.stringValue);
}

std::string AllBytes(size_t size) {
    std::string s(size, '\0');
    // 7 and 256 share no factor, so any 256 bytes in a row hold every byte value once. The series
    // runs 0, 7, 14 and on, and wraps at i = 37, where 259 % 256 = 3.
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>(i * 7 % 256);
    return s;
}

// Values and keys chosen to break a careless text format: limits, special floats, newlines, nuls,
// bytes that are not UTF-8, and text that looks like the file's own lines. Keys must stay
// distinct, since a repeated key would replace the earlier entry and make the result depend on
// insertion order. Literals with a nul inside need the s suffix, or they would end at the first
// nul.
std::vector<PrefEntry> AwkwardEntries() {
    return {
        I("SavedLevel", 5), I("int min", INT_MIN), I("int max", INT_MAX), I("zero", 0), I("minus one", -1),
        F("MusicVolume", 0x3f800000), F("plus zero", 0x00000000), F("minus zero", 0x80000000),
        F("smallest denormal", 0x00000001), F("negative denormal", 0x807fffff), F("largest", 0x7f7fffff),
        F("plus inf", 0x7f800000), F("minus inf", 0xff800000), F("nan payload", 0x7fc12345),
        F("negative nan", 0xffc00001),
        S("empty", ""), S("newline", "\n"), S("nuls", "\0\0x\0"s), S("not utf8", "\xc3\x28\xff\xfe"),
        S("looks like the file", "duskroad-prefs 1\ni 1:a 2\nend 1 0000000000000000\n"),
        S("every byte", AllBytes(70000)),
        I("", 42), S("key with\nnewline", "v"), F("key\0with nul"s, 0x40490fdb), S("\xff\xfe\x80", "k"),
        I("i 3:abc 1", 7), S("end 0 0000000000000000", "e"),
    };
}

void ExpectStored(const PrefEntry& e) {
    SCOPED_TRACE(testing::Message() << "key \"" << e.key << "\"");
    // Checked first because a getter would hide a missing key behind its default. The fatal check
    // leaves this helper only, so the caller goes on to the next entry.
    ASSERT_TRUE(PreferenceStore::HasKey(e.key));
    if (e.kind == 'i') {
        EXPECT_EQ(e.intValue, PreferenceStore::GetInt(e.key, -77));
    } else if (e.kind == 'f') {
        // Compared as bits: as floats a NaN would differ from itself, and minus zero would equal
        // plus zero.
        EXPECT_EQ(e.floatBits, std::bit_cast<uint32_t>(PreferenceStore::GetFloat(e.key, -77.0f)));
    } else {
        EXPECT_EQ(e.stringValue, PreferenceStore::GetString(e.key, "default"));
    }
}

TEST_F(PrefsTest, EveryValueRoundTripsExactly) {
    PreferenceStore::Open(dir);
    const std::vector<PrefEntry> entries = AwkwardEntries();
    for (const PrefEntry& e : entries) Store(e);
    ASSERT_TRUE(PreferenceStore::Save());

    // From here on the values come from the file, not from the entries stored above.
    Reopen();
    for (const PrefEntry& e : entries) ExpectStored(e);
    EXPECT_TRUE(Log::Entries().empty());

    // Saving what was loaded reproduces the file byte for byte.
    const std::string first = ReadFile(File());
    // Sets the value the key already has, so the contents stay the same and a difference in the
    // bytes could come only from loading or writing.
    PreferenceStore::SetInt("SavedLevel", 5);
    ASSERT_TRUE(PreferenceStore::Save());
    EXPECT_EQ(first, ReadFile(File()));
}

TEST_F(PrefsTest, FileBytesDoNotDependOnInsertionOrder) {
    const std::vector<PrefEntry> entries = AwkwardEntries();
    PreferenceStore::Open(dir + "/forward");
    for (const PrefEntry& e : entries) Store(e);
    // No Save is called in this test: Close writes the pending changes.
    PreferenceStore::Close();
    PreferenceStore::Open(dir + "/backward");
    // The same entries from last to first. The two files can match only if the writer puts the
    // keys in an order of its own.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) Store(*it);
    PreferenceStore::Close();

    const std::string forward = ReadFile(dir + "/forward/prefs.dat");
    // Two empty results would compare equal, so this makes sure that there is something to
    // compare.
    ASSERT_FALSE(forward.empty());
    EXPECT_EQ(forward, ReadFile(dir + "/backward/prefs.dat"));
}

TEST_F(PrefsTest, FileIsReadableText) {
    PreferenceStore::Open(dir);
    PreferenceStore::SetString("name", "a b");
    PreferenceStore::SetInt("SavedLevel", -3);
    PreferenceStore::SetFloat("MusicVolume", 0.5f);
    ASSERT_TRUE(PreferenceStore::Save());

    const std::string text = ReadFile(File());
    // A line holds the kind, the key with its length in front, and the value. A string value
    // carries its length too, so it may contain spaces or newlines. Keys are sorted by their
    // bytes, which puts capitals before "name". 0.5f is written as its bits, 3f000000, and the end
    // line begins with the entry count.
    const std::string body = "duskroad-prefs 1\n"
                             "f 11:MusicVolume 3f000000\n"
                             "i 10:SavedLevel -3\n"
                             "s 4:name 3:a b\n"
                             "end 3 ";
    EXPECT_EQ(body, text.substr(0, body.size()));
    // After the count come 17 bytes: 16 digits of checksum and the closing newline. The digits
    // themselves are not pinned down here.
    EXPECT_EQ(body.size() + 17, text.size());
}

// The file's bytes, read and written without a file, as the fuzzer feeds them.
TEST(PrefsFileTest, BytesReadBackAsWrittenAndDamageLeavesTheValuesAlone) {
    const PrefsFile::Values values{{"SavedLevel", 3}, {"MusicVolume", 0.5f}, {"name", "a b"s}};
    const std::string bytes = PrefsFile::Write(values);
    PrefsFile::Values read;
    std::string problem;
    ASSERT_TRUE(PrefsFile::Read(bytes, read, problem)) << problem;
    EXPECT_EQ(read, values);

    // Starts with a key that the damaged bytes do not hold, so a partial load or a clear before
    // the failure would show in the comparison below.
    PrefsFile::Values kept{{"ConsentAd", 1}};
    EXPECT_FALSE(PrefsFile::Read(bytes.substr(0, bytes.size() - 1), kept, problem));
    EXPECT_EQ(problem, "truncated at line 5, byte 98");
    EXPECT_EQ(kept, (PrefsFile::Values{{"ConsentAd", 1}}));
}

TEST_F(PrefsTest, GetOfAnotherKindGivesTheDefault) {
    // No store is opened in this test, so the values are held in memory.
    PreferenceStore::SetInt("int", 7);
    PreferenceStore::SetFloat("float", 0.25f);
    PreferenceStore::SetString("string", "text");

    EXPECT_EQ(7, PreferenceStore::GetInt("int", 3));
    // An int is not converted to a float on request. The caller's default comes back as if the key
    // were missing.
    EXPECT_EQ(2.5f, PreferenceStore::GetFloat("int", 2.5f));
    EXPECT_EQ("d", PreferenceStore::GetString("int", "d"));
    EXPECT_EQ(3, PreferenceStore::GetInt("float", 3));
    EXPECT_EQ("d", PreferenceStore::GetString("float", "d"));
    EXPECT_EQ(3, PreferenceStore::GetInt("string", 3));
    EXPECT_EQ(2.5f, PreferenceStore::GetFloat("string", 2.5f));
    EXPECT_EQ(1.0f, PreferenceStore::GetFloat("MusicVolume", 1.0f));
    // Without a default argument a missing int reads as 0.
    EXPECT_EQ(0, PreferenceStore::GetInt("ConsentAd"));

    // A key holds one kind: setting another kind replaces it.
    PreferenceStore::SetFloat("int", 1.5f);
    EXPECT_EQ(3, PreferenceStore::GetInt("int", 3));
    EXPECT_EQ(1.5f, PreferenceStore::GetFloat("int"));
}

TEST_F(PrefsTest, WithoutADataDirectoryEverythingStaysInMemory) {
    PreferenceStore::SetInt("SavedLevel", 2);
    // With no file to write to, Save still reports success, so callers need no special case for a
    // store that was not opened.
    EXPECT_TRUE(PreferenceStore::Save());
    EXPECT_EQ(2, PreferenceStore::GetInt("SavedLevel"));
    EXPECT_EQ("", PreferenceStore::FilePath());
    EXPECT_TRUE(Log::Entries().empty());
}

TEST_F(PrefsTest, MissingFileAndDirectoryStartEmptyWithoutComplaint) {
    // Two levels that do not exist yet, to show that Open creates the whole path and not just its
    // last directory.
    const std::string nested = dir + "/a/b";
    PreferenceStore::Open(nested);
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_FALSE(PreferenceStore::HasKey("SavedLevel"));
    EXPECT_TRUE(Log::Entries().empty());

    PreferenceStore::SetInt("SavedLevel", 1);
    ASSERT_TRUE(PreferenceStore::Save());
    EXPECT_TRUE(fs::exists(nested + "/prefs.dat"));
}

TEST_F(PrefsTest, CloseSavesPendingChangesAndAnEngineThatEndsDoesNot) {
    PreferenceStore::Open(dir);
    PreferenceStore::SetInt("ConsentAd", 1);
    PreferenceStore::Close();
    // Close also empties the store in memory, so the value found after the next Open must have
    // come from the file.
    EXPECT_FALSE(PreferenceStore::HasKey("ConsentAd"));

    PreferenceStore::Open(dir);
    EXPECT_EQ(1, PreferenceStore::GetInt("ConsentAd"));
    PreferenceStore::SetInt("Reward", 3);
    // Reward was set but not saved, and reopening loses it. ConsentAd, which Close wrote earlier,
    // survives.
    Reopen();
    EXPECT_FALSE(PreferenceStore::HasKey("Reward"));
    EXPECT_EQ(1, PreferenceStore::GetInt("ConsentAd"));
}

TEST_F(PrefsTest, DeleteAllRemovesEveryKeyAndTheNextSavePersistsIt) {
    PreferenceStore::Open(dir);
    const std::vector<PrefEntry> entries = AwkwardEntries();
    for (const PrefEntry& e : entries) Store(e);
    ASSERT_TRUE(PreferenceStore::Save());
    // Reloads first, so that DeleteAll acts on keys read from the file and not just on keys set in
    // this session.
    Reopen();

    PreferenceStore::DeleteAll();
    for (const PrefEntry& e : entries) EXPECT_FALSE(PreferenceStore::HasKey(e.key)) << e.key;
    // Deleting changes memory alone. The file loses its keys with this save, which the second
    // reopen then confirms.
    ASSERT_TRUE(PreferenceStore::Save());
    Reopen();
    for (const PrefEntry& e : entries) EXPECT_FALSE(PreferenceStore::HasKey(e.key)) << e.key;
    EXPECT_TRUE(Log::Entries().empty());
}

TEST_F(PrefsTest, DeleteKeyPersists) {
    PreferenceStore::Open(dir);
    PreferenceStore::SetFloat("MusicVolume", 0.3f);
    PreferenceStore::SetFloat("SoundVolume", 0.4f);
    ASSERT_TRUE(PreferenceStore::Save());
    PreferenceStore::DeleteKey("MusicVolume");
    ASSERT_TRUE(PreferenceStore::Save());
    Reopen();
    EXPECT_FALSE(PreferenceStore::HasKey("MusicVolume"));
    // The neighbour is checked too, so a delete that dropped more than its own key would fail
    // here.
    EXPECT_EQ(0.4f, PreferenceStore::GetFloat("SoundVolume"));
}

class PrefsSaveFailureTest : public PrefsTest, public testing::WithParamInterface<Step> {};

TEST_P(PrefsSaveFailureTest, FailedStepKeepsThePreviousFile) {
    const Step step = GetParam();
    PreferenceStore::Open(dir);
    PreferenceStore::SetInt("SavedLevel", 1);
    PreferenceStore::SetString("name", "old");
    ASSERT_TRUE(PreferenceStore::Save());
    // The reference for "previous file": its exact bytes, compared again after the failed save.
    const std::string before = ReadFile(File());

    PreferenceStore::SetInt("SavedLevel", 2);
    // The pending changes include an overwrite and a deletion, so both kinds must be absent from
    // the file when the save fails.
    PreferenceStore::DeleteKey("name");
    PreferenceStore::SetFailStepForTests(step);
    EXPECT_FALSE(PreferenceStore::Save());

    ASSERT_EQ(1, CountLevel(LogLevel::Error));
    const std::string error = FirstText(LogLevel::Error);
    EXPECT_NE(std::string::npos, error.find(File())) << error;
    EXPECT_NE(std::string::npos, error.find(std::string(PreferenceStore::SaveStepName(step)) + " failed")) << error;
    // The injected failure is reported with the system's text for EIO. The message thus has to
    // name the file, the step and the cause.
    EXPECT_NE(std::string::npos, error.find("Input/output error")) << error;
    EXPECT_EQ(1u, Log::Entries().size());
    EXPECT_EQ(before, ReadFile(File()));
    // A failed save also clears away its temporary file.
    EXPECT_FALSE(fs::exists(File() + ".tmp"));

    Log::Clear();
    Reopen();
    EXPECT_EQ(1, PreferenceStore::GetInt("SavedLevel"));
    EXPECT_EQ("old", PreferenceStore::GetString("name"));
    EXPECT_TRUE(Log::Entries().empty());
}

// The directory sync is left out, because by then the new file is already in place and the
// previous one is not kept. It has its own test below.
INSTANTIATE_TEST_SUITE_P(Steps, PrefsSaveFailureTest,
                         testing::Values(Step::Open, Step::Write, Step::Fsync, Step::Close, Step::Rename),
                         [](const testing::TestParamInfo<Step>& info) {
                             // The step's name becomes part of the test's name, where letters,
                             // digits and underscores are allowed. A name with a space such as
                             // "fsync directory" would not fit.
                             std::string name = PreferenceStore::SaveStepName(info.param);
                             return name;
                         });

TEST_F(PrefsTest, FailedSaveLeavesTheChangesPendingForTheNextSave) {
    PreferenceStore::Open(dir);
    PreferenceStore::SetFailStepForTests(Step::Write);
    PreferenceStore::SetInt("SavedLevel", 4);
    EXPECT_FALSE(PreferenceStore::Save());
    // Lifts the failure before Close, whose own save then writes the change that the failed Save
    // left pending.
    PreferenceStore::SetFailStepForTests(Step::None);
    PreferenceStore::Close();

    PreferenceStore::Open(dir);
    EXPECT_EQ(4, PreferenceStore::GetInt("SavedLevel"));
}

// A check of the file looks again only when the count moves: every save that touched the file
// system must move it, a failed one too; one with nothing to write must not.
TEST_F(PrefsTest, SaveCountMovesWithEverySaveThatReachesTheFile) {
    PreferenceStore::Open(dir);
    struct Case { const char* what; bool change; Step fail; uint64_t counted; };
    // The cases run in order on one store and build on each other. The fifth makes no change of
    // its own: it saves what the fourth failed to write, and therefore counts 1.
    const Case cases[] = {
        {"nothing changed", false, Step::None, 0},
        {"a change saved", true, Step::None, 1},
        {"nothing changed since", false, Step::None, 0},
        {"a save that fails to write", true, Step::Write, 1},
        {"the pending change saved", false, Step::None, 1},
        {"a save whose rename fails", true, Step::Rename, 1},
    };
    int value = 0;
    for (const Case& c : cases) {
        // Counting up gives a value that the store has not held before, so the set is a real
        // change.
        if (c.change) PreferenceStore::SetInt("SavedLevel", ++value);
        PreferenceStore::SetFailStepForTests(c.fail);
        const uint64_t before = PreferenceStore::SaveCount();
        // The result is ignored on purpose, since some cases are meant to fail. The counter is
        // what is compared.
        PreferenceStore::Save();
        PreferenceStore::SetFailStepForTests(Step::None);
        EXPECT_EQ(PreferenceStore::SaveCount() - before, c.counted) << c.what;
    }
}

// An unsynced store never asks for a sync: a sync that would fail is never reached, and the
// file is whole all the same.
TEST_F(PrefsTest, UnsyncedStoreSavesWithoutSyncing) {
    PreferenceStore::Open(dir, PreferenceStore::Durability::Unsynced);
    for (Step step : {Step::Fsync, Step::FsyncDir}) {
        // The step's own number serves as the value, which makes it differ between the two rounds
        // and gives both saves something to write.
        PreferenceStore::SetInt("SavedLevel", static_cast<int>(step));
        PreferenceStore::SetFailStepForTests(step);
        EXPECT_TRUE(PreferenceStore::Save()) << PreferenceStore::SaveStepName(step);
        EXPECT_FALSE(PreferenceStore::HasUnsavedChanges());
    }
    PreferenceStore::SetFailStepForTests(Step::None);
    EXPECT_TRUE(Log::Entries().empty());
    // The second save swapped its file with the first one's, which is gone.
    EXPECT_FALSE(fs::exists(File() + ".tmp"));
    Reopen();
    // The value of the last round, so the second save replaced the first one's file.
    EXPECT_EQ(static_cast<int>(Step::FsyncDir), PreferenceStore::GetInt("SavedLevel"));
}

TEST_F(PrefsTest, FailedDirectorySyncIsReportedAfterTheFileIsInPlace) {
    PreferenceStore::Open(dir);
    PreferenceStore::SetInt("SavedLevel", 1);
    PreferenceStore::SetFailStepForTests(Step::FsyncDir);
    // Save reports failure although the new file is already in place, because its lasting through
    // a power cut is not assured without the directory sync.
    EXPECT_FALSE(PreferenceStore::Save());
    ASSERT_EQ(1, CountLevel(LogLevel::Error));
    EXPECT_NE(std::string::npos, FirstText(LogLevel::Error).find("fsync directory failed"));
    EXPECT_FALSE(fs::exists(File() + ".tmp"));

    Log::Clear();
    Reopen();
    // The new value is read back, unlike after a failure at an earlier step, where the old file
    // remains.
    EXPECT_EQ(1, PreferenceStore::GetInt("SavedLevel"));
    EXPECT_TRUE(Log::Entries().empty());
}

TEST_F(PrefsTest, RealFilesystemErrorIsReported) {
    PreferenceStore::Open(dir);
    PreferenceStore::SetInt("SavedLevel", 1);
    ASSERT_TRUE(PreferenceStore::Save());
    const std::string before = ReadFile(File());
    // A directory where the temp file goes cannot be opened for writing.
    fs::create_directory(File() + ".tmp");

    PreferenceStore::SetInt("SavedLevel", 2);
    EXPECT_FALSE(PreferenceStore::Save());
    ASSERT_EQ(1, CountLevel(LogLevel::Error));
    // This error comes from the operating system and not from an injected step, so it shows that
    // the real cause is passed on.
    EXPECT_NE(std::string::npos, FirstText(LogLevel::Error).find("open failed (Is a directory)"));
    EXPECT_EQ(before, ReadFile(File()));
    // The cleanup after a failed save must not remove something the save did not create.
    EXPECT_TRUE(fs::is_directory(File() + ".tmp"));
}

// One way to spoil a good file. `apply` gets the bytes of a sound file and gives back the damaged
// ones.
struct Damage {
    const char* name;
    std::function<std::string(const std::string&)> apply;
    const char* reason;  // expected in the warning
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

// Replaces the first match only and gives the text back unchanged when there is none. The test
// checks that the bytes differ, so a pattern that no longer matches is noticed.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    const size_t at = s.find(from);
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

std::vector<Damage> Damages() {
    return {
        {"BadHeader", [](const std::string& g) { return Replace(g, "prefs 1", "prefs 2"); },
         "bad header at line 1, byte 0"},
        {"EmptyFile", [](const std::string&) { return std::string(); }, "bad header"},
        {"TruncatedMidEntry", [](const std::string& g) { return g.substr(0, g.find("3f000000") + 3); },
         "truncated at line 2"},
        {"TruncatedInsideAKey", [](const std::string& g) { return g.substr(0, g.find("Volume")); },
         "length past the end of the file at line 2"},
        {"TruncatedAtLineEnd", [](const std::string& g) { return g.substr(0, g.rfind("end ")); },
         "truncated at line 5"},
        {"TruncatedEndLine", [](const std::string& g) { return g.substr(0, g.size() - 1); }, "truncated"},
        {"BadNumber", [](const std::string& g) { return Replace(g, "SavedLevel 3", "SavedLevel 3x"); },
         "bad number at line 3, byte 59, in the value of \"SavedLevel\""},
        {"LeadingZero", [](const std::string& g) { return Replace(g, "SavedLevel 3", "SavedLevel 03"); },
         "bad number"},
        {"IntOutOfRange", [](const std::string& g) { return Replace(g, "SavedLevel 3", "SavedLevel 99999999999"); },
         "number out of range"},
        {"BadFloatHex", [](const std::string& g) { return Replace(g, "3f000000", "3f00zz00"); },
         "bad number at line 2, byte 34, in the value of \"MusicVolume\""},
        {"GarbageBytes", [](const std::string& g) { return Replace(g, "\nf ", "\n\x01\xff\0garbage\nf "s); },
         "unknown entry kind at line 2, byte 17"},
        {"FlippedByteInString", [](const std::string& g) { return Replace(g, "duskroad\n", "duskrOad\n"); },
         "checksum mismatch"},
        {"LengthPastTheEnd", [](const std::string& g) { return Replace(g, "8:duskroad", "9999:duskroad"); },
         "length past the end of the file"},
        {"TrailingBytes", [](const std::string& g) { return g + "x"; }, "bytes after the end line"},
        {"RepeatedKey",
         [](const std::string& g) { return Replace(g, "i 10:SavedLevel 3\n", "i 10:SavedLevel 3\ni 10:SavedLevel 3\n"); },
         "key out of order or repeated at line 4"},
        {"WrongCount", [](const std::string& g) { return Replace(g, "end 3 ", "end 2 "); }, "wrong entry count"},
    };
}

class PrefsDamageTest : public PrefsTest, public testing::WithParamInterface<Damage> {};

TEST_P(PrefsDamageTest, DamagedFileLoadsEmptyWithOneWarningAndIsKept) {
    PreferenceStore::Open(dir);
    PreferenceStore::SetInt("SavedLevel", 3);
    PreferenceStore::SetFloat("MusicVolume", 0.5f);
    PreferenceStore::SetString("name", "duskroad");
    // These three values fix the layout of the file that the damage patterns and byte positions
    // rely on. Changing a key or value here means adjusting Damages too.
    ASSERT_TRUE(PreferenceStore::Save());
    const std::string good = ReadFile(File());
    const std::string damaged = GetParam().apply(good);
    ASSERT_NE(good, damaged);
    WriteFile(File(), damaged);

    Log::Clear();
    Reopen();
    // None of the keys may load, even those on lines before the damage: a file is taken whole or
    // not at all.
    EXPECT_FALSE(PreferenceStore::HasKey("SavedLevel"));
    EXPECT_FALSE(PreferenceStore::HasKey("MusicVolume"));
    EXPECT_FALSE(PreferenceStore::HasKey("name"));
    // Exactly one entry of any level, so the warning is neither repeated nor joined by an error.
    ASSERT_EQ(1u, Log::Entries().size());
    ASSERT_EQ(1, CountLevel(LogLevel::Warning));
    const std::string warning = FirstText(LogLevel::Warning);
    EXPECT_NE(std::string::npos, warning.find("\"" + File() + "\" is damaged")) << warning;
    EXPECT_NE(std::string::npos, warning.find(GetParam().reason)) << warning;
    EXPECT_NE(std::string::npos, warning.find("kept as \"" + File() + ".corrupt\"")) << warning;
    // The damaged file is moved and not copied: its path is free again, and the bytes live on
    // unchanged under the new name.
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_EQ(damaged, ReadFile(File() + ".corrupt"));

    // The store carries on with a fresh file.
    PreferenceStore::SetInt("SavedLevel", 1);
    ASSERT_TRUE(PreferenceStore::Save());
    Log::Clear();
    Reopen();
    EXPECT_EQ(1, PreferenceStore::GetInt("SavedLevel"));
    EXPECT_TRUE(Log::Entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Damages, PrefsDamageTest, testing::ValuesIn(Damages()),
                         [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, EarlierDamagedCopiesAreNotOverwritten) {
    // The file is planted before the first Open, so the directory has to be made by hand.
    fs::create_directories(dir);
    WriteFile(File(), "first damage");
    PreferenceStore::Open(dir);
    // Nothing was set, so there is nothing for Close to save before the second damaged file is
    // planted.
    PreferenceStore::Close();
    WriteFile(File(), "second damage");
    PreferenceStore::Open(dir);

    EXPECT_EQ("first damage", ReadFile(File() + ".corrupt"));
    // The first name is taken, so the copy gets a number at its end. The warning must name the
    // path actually used.
    EXPECT_EQ("second damage", ReadFile(File() + ".corrupt.1"));
    EXPECT_EQ(2, CountLevel(LogLevel::Warning));
    EXPECT_NE(std::string::npos, Log::Entries().back().text.find("kept as \"" + File() + ".corrupt.1\""));
}

TEST_F(PrefsTest, UnreadableFileLoadsEmptyWithOneWarningAndIsKept) {
    // Makes a directory where the file should be, which gives a read error without relying on
    // permissions, which root would bypass.
    fs::create_directories(File());
    WriteFile(File() + "/inside", "x");
    PreferenceStore::Open(dir);

    ASSERT_EQ(1u, Log::Entries().size());
    const std::string warning = FirstText(LogLevel::Warning);
    EXPECT_NE(std::string::npos, warning.find("\"" + File() + "\" is unreadable (Is a directory)")) << warning;
    EXPECT_NE(std::string::npos, warning.find(".corrupt\"")) << warning;
    // The file inside comes along, which shows that the directory was set aside with its contents.
    EXPECT_EQ("x", ReadFile(File() + ".corrupt/inside"));

    PreferenceStore::SetInt("SavedLevel", 2);
    // Works because the path was freed. A directory still standing there would block the new file.
    EXPECT_TRUE(PreferenceStore::Save());
    Reopen();
    EXPECT_EQ(2, PreferenceStore::GetInt("SavedLevel"));
}

}  // namespace
}  // namespace engine
