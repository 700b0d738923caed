// What the data-file readers and writers need from the program around them, passed in by the
// caller: folders, edition, the message texts, where messages and boxes go, and the clock.
#pragma once

#include <QDateTime>
#include <QString>
#include <functional>

namespace quorvel {

class Dialogs;
class MessageCatalogue;
class MessagePanel;
struct DataPaths;

// Message numbers the data files use.
namespace datafile_text {
inline constexpr int kSegmentCount = 11;               // "Seg Count>>:"
inline constexpr int kSegmentFileError = 19;           // "Segment File Error Seg:"
inline constexpr int kI2ELengthError = 47;             // "I2E length error in lsc file:"
inline constexpr int kI2ELength = 48;                  // "-I2E length"
inline constexpr int kI2EDistanceError = 49;           // "I2E distance error in lsc file:"
inline constexpr int kI2EDistance = 50;                // "-I2E distance"
inline constexpr int kLoadLim = 51;                    // "Load lim file"
inline constexpr int kLoadCable = 52;                  // "Load cable file"
inline constexpr int kLoadAmp = 53;                    // "Load amp file"
inline constexpr int kLoadAnt = 55;                    // "Load ant file"
inline constexpr int kLoadLsc = 56;                    // "Load lsc file"
inline constexpr int kSavingCable = 57;                // "Saving cable file:"
inline constexpr int kPoints = 58;                     // "Points"
inline constexpr int kLoadSeg = 118;                   // "Load seg file"
inline constexpr int kSaveFile = 285;                  // "Save file"
inline constexpr int kLimitPointSkipped = 371;         // a further limit line's point that is no number
inline constexpr int kFileNotSaved = 372;              // a failed write; the old file is kept
inline constexpr int kDecimalFrequencyNotSaved = 376;  // a save refused: a frequency with a decimal point
inline constexpr int kNotSavedNoFolder = 392;          // "Error: file not saved:" (no folder to save in)
inline constexpr int kRowsNotReadBack = 419;           // rows after the first row without a frequency
inline constexpr int kSaveAnyway = 420;                // "Save anyway?"
}  // namespace datafile_text

struct DataFileEnv {
    explicit DataFileEnv(const MessageCatalogue& catalogue) : Catalogue(&catalogue) {}

    const MessageCatalogue* Catalogue;
    // Relative paths are taken relative to this folder (the program's own).
    QString ProgramFolder;
    // The "src" data folder: limit and segment files.
    QString DataFileFolder;
    // Where the save dialogs of the correction tables open (the comp/... folders below "src").
    QString CableFolder;
    QString LisnFolder;
    QString AmpFolder;
    QString AntFolder;
    // The receiver edition reads and writes the receiver filter in place of the real-time keys.
    bool ReceiverEdition = false;
    // Where lines and boxes go; nullptr: the program's message panel and dialogs service.
    MessagePanel* Messages = nullptr;
    Dialogs* Prompts = nullptr;
    // The clock of the files' Date entry; empty: the local time.
    std::function<QDateTime()> Now;

    // The folders above and the program folder, as the data paths give them.
    void SetFolders(const DataPaths& paths);

    QString Text(int number) const;
    MessagePanel& Panel() const;
    Dialogs& Boxes() const;
    QDateTime CurrentTime() const;
    void AddMessage(int colour, const QString& text) const;

    // A path as callers and files give it ("\" or "/", absolute or relative to the program
    // folder, names in another case) as it names a file here.
    QString ResolvePath(const QString& path) const;
};

// The file's name without its folder; "\" counts as a folder separator.
QString FileNameOf(const QString& path);

}  // namespace quorvel
