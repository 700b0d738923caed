#pragma once

// The option values of the two settings files, named after their keys so that a key found in a
// file can be found here by grep. "quorvel.ini" holds the user settings (read at start, rewritten
// whole by SaveAllOptions, single keys by the small writers); "emc_set.ini" holds the expert
// settings (read at start, never written). Where one key name occurs in several sections of a
// file the member carries the section as prefix (FPC1000_Samples, SSA_SweepMultiply).
//
// The defaults live once, in the key tables (settings_keys.cpp); a fresh Settings holds them.

#include <QString>

namespace quorvel {

struct Settings {
    Settings();  // every key at its built-in default

    // ---- "quorvel.ini" -------------------------------------------------------------------------
    // [Option]
    bool TGBox{};                    // "Tracking Gen" group of the main window visible
    bool RefLevBox{};                // "RefLev" group visible
    bool ConfirmClose{};             // the close sequence asks before closing
    bool LoadLastProj{};             // last project and packages loaded at start
    bool SweepPercent{};             // "%" step box of the generator panel
    bool ShowLongFileNames{};        // wider file-name labels on the chart
    bool Keep_Old_Segments{};        // a run keeps the set's earlier points
    bool MaxHold{};                  // the "S" and "M" run boxes are shown
    bool Skip120kHz{};               // Rigol RSA: 120 kHz quasi-peak bandwidth replaced by 100 kHz
    bool Remeasure_Add_107dB{};      // re-measured readings get 106.9897 dB added
    bool Sweep_Add_107dB{};          // trace readers add 106.9897 dB
    bool Ena_Trace2{};               // second trace per sweep
    bool Ena_RTSA{};                 // real-time mode
    QString Ena_RTSA_Type;           // "R" or "S": which real-time segment files a project uses
    bool Fast_Measure{};             // nothing sets it; written, never read back
    bool Show_Both_Sets_Box{};       // "Run both sets" box visible
    bool Check_Connection{};         // periodic analyzer connection check
    bool Remeasure_All_Peaks{};      // automatic re-measurement takes all peaks
    bool Show_Connection_Err_Box{};  // instrument write errors show the Abort/Ignore box
    bool Show_Seg_Info{};            // "Seg Info" box visible
    int Harmonics_Order{};           // harmonic markers per chart click (read without range check)
    int MarginLineWidth{};           // pen width of "Margin1", "Margin2"
    int CorLineWidth{};              // pen width of "Set1", "Set2"
    int RawLineWidth{};              // pen width of "Raw1", "Raw2"
    int LimLineWidth{};              // pen width of "LIM1", "Lim2" and the extra limit lines
    bool Beep{};                     // beeps after segments, runs and re-measurements
    bool Split_61000_4_20{};         // key "Split-61000-4-20", written by the EN 61000-4-20 window
    QString Language;                // "EN", "CN", "DE", "FR", "IT"
    bool Ena_FileDialog{};           // file rows of the project grid use a file dialog
    // [Report]
    bool PrintMarkedPeaksOnly{};  // printed report lists only marked peaks
    // [Option]
    int HighDpi_Shift{};     // right-hand panels shifted left at start, in pixels
    bool LoadLastOutPath{};  // OutPath starts from Path_Out_Last
    int VOSK_MODE{};         // receiver mode 1..4; other stored values read as 1
    int MaxPeaks{};          // count of the "select N maxpeaks" choice
    // The mail settings files' passphrase: empty until the first save of such a file, then 32
    // random bytes in Base64. Never shown or logged.
    QString MailSettingsPassphrase;
    // [Path]; their default is DataRoot + "out" (DefaultOutPath), set before reading (see ResetOutPath)
    QString Path_Out;
    QString Path_Out_Last;
    // [Style]
    int Style{};  // index of the visual style in the Options list
    // [Labels]
    bool Transparent{};  // chart labels drawn transparent
    int TextSize1{};     // font size of chart labels
    int TextSize2{};     // font size of the time and project stamps
    bool UpdateStamp{};  // copying to the clipboard renews the time stamp
    // [DSA]
    int RefLeveldBm{};  // analyzer reference level

    // ---- "emc_set.ini" -------------------------------------------------------------------------
    // [Option]
    bool PreAmpBox{};
    bool VBWBox{};
    bool Chart1Legend{};
    bool HaltApp{};
    bool Import_CSV{};
    bool ENA_MENU_IMPORT_CSV{};
    bool EN6000_Ignore_z{};
    bool TG_FieldValue{};
    // [FPC1000], [FPH]
    int FPC1000_Samples{};
    int FPH_Samples{};
    // [RSA]
    bool RTSA_Density{};
    // [RSA5000]
    int RSA5000_Samples{};
    double TimeOutMultiply{};
    QString ADD107;  // "1" adds 106.9897 dB to Rigol RSA readings
    // [RIGOL]
    int Invert_IEEE{};  // negative: byte order detected; 0 or more: fixed
    // [SSA], [SSAPLUS]
    double SSA_SweepMultiply{};
    int SSA_Samples{};
    double SSAPLUS_SweepMultiply{};
    int Measure_Delay{};  // [SSA], ms
    bool ENA_OPC{};       // [SSAPLUS]
    // [Option]
    bool AddDelimiter{};  // a line feed ends every instrument command
    bool EventLog{};
    bool ENA_MEASURE_PLUS{};
    bool ENA_ARROWS{};
    bool ENA_DELTABOXMOVE{};
    bool ENA_HIGH_RES_KHZ{};
    bool ENA_HIGH_RES_LIMFILE{};

    bool operator==(const Settings&) const = default;
};

}  // namespace quorvel
