#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/prefs/PrefsFile.h"

namespace engine {

// The preference store of the running engine (each engine has its own, empty until Open):
// integers, floats and strings by key, kept in memory and written to "<dataDir>/prefs.dat" on
// Save. Without Open there is no file and Save does nothing. An engine that ends without Save
// or Close drops what was not saved, as an app that is killed does. Main thread only; every
// call throws std::logic_error when no engine runs.
class PreferenceStore {
public:
    // The steps of a save, in order; a failure names its step.
    enum class SaveStep { None, Open, Write, Fsync, Close, Rename, FsyncDir };

    // How a save leaves the file. Synced: on the disk before the save returns (the file, then
    // its directory). Unsynced: written whole and swapped into place, so a killed process still
    // leaves the old file or the new one, but a power loss may lose it, and the file system need
    // not write it out at all; for a directory that goes when the run ends.
    enum class Durability { Synced, Unsynced };

    // Loads the store of `dataDir` (created when missing). A damaged or unreadable file is moved
    // aside as prefs.dat.corrupt (or .corrupt.1, .corrupt.2, ... when that name is taken) and the
    // store starts empty, with one warning.
    static void Open(const std::string& dataDir, Durability durability = Durability::Synced);
    // Saves when there are unsaved changes, then forgets the directory and every key.
    static void Close();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Writes the file atomically (temp file, fsync, rename, fsync of the directory). True when
    // written or when there is nothing to write; on failure the previous file is kept, the error
    // is logged and the changes stay pending for the next save.
    static bool Save();

    // What the store holds now, and whether any of it is not yet saved: for checks that the
    // file holds what was saved.
    static const PrefsFile::Values& Values();
    static bool HasUnsavedChanges();

    // Saves that went to the file system in this process, failed ones too: a check of the file
    // needs to look at it again only after one.
    static uint64_t SaveCount();

    // Path of the store's file, empty without Open.
    static std::string FilePath();

    // Makes the given step of every following save fail as an I/O error would.
    static void SetFailStepForTests(SaveStep step);

    static const char* SaveStepName(SaveStep step);
};

}  // namespace engine
