#pragma once

// The analyzer families and model codes the identification sets. A family number is mapped to its
// profile in one place (the table of families/family_profiles.cpp, which lists exactly kFamilies);
// the family files and the readers test the model codes. The numbers are the ones the settings
// files store (InstrumentFamily) and must not change.

#include <QString>

namespace quorvel {

// ---- InstrumentFamily ---------------------------------------------------------------------------
inline constexpr int kFamilyNone = 0;           // nothing identified
inline constexpr int kFamilyRigol = 1;          // Rigol DSA and RSA
inline constexpr int kFamilySiglent = 2;        // Siglent and the models sold under other labels
inline constexpr int kFamilyHameg = 3;          // Hameg HMS (identified, not read)
inline constexpr int kFamilyRsFpc = 4;          // Rohde & Schwarz FPC
inline constexpr int kFamilyRsFph = 5;          // Rohde & Schwarz FPH
inline constexpr int kFamilyOwonXsa = 6;        // OWON XSA/NSA and their labels
inline constexpr int kFamilyOwonHsa = 7;        // OWON HSA and its labels
inline constexpr int kFamilyUniT = 9;           // UNI-T UTS
inline constexpr int kFamilyVoskReceiver = 20;  // the maker's receiver, over its UDP link

// Every family above but none, in family order: the families with a profile.
inline constexpr int kFamilies[] = {kFamilyRigol,   kFamilySiglent, kFamilyHameg,
                                    kFamilyRsFpc,   kFamilyRsFph,   kFamilyOwonXsa,
                                    kFamilyOwonHsa, kFamilyUniT,    kFamilyVoskReceiver};

// ---- InstrumentModel (Rigol) --------------------------------------------------------------------
inline constexpr int kModelNone = 0;
inline constexpr int kModelDsa700 = 700;  // DSA705 and DSA710
inline constexpr int kModelDsa815 = 815;
inline constexpr int kModelDsa832 = 832;
inline constexpr int kModelDsa875 = 875;
inline constexpr int kModelDsa1030 = 1030;  // DSA1030 and DSA1030A
inline constexpr int kModelRsa = 5000;      // every RSA

// ---- SiglentSubModel ----------------------------------------------------------------------------
inline constexpr int kSiglentNone = 0;
inline constexpr int kSiglentSsa = 1;      // SSA3000X and its relabels (BK 2682/2683, T3SA, SPA921/932)
inline constexpr int kSiglentSva = 2;      // SVA1000X and SHA800
inline constexpr int kSiglentSsaPlus = 3;  // SSA3000X Plus and ESA
inline constexpr int kSiglentSsaR = 4;     // SSA3000X-R and RESA (real time)
inline constexpr int kSiglentSsa5000 = 5;  // SSA5083/SSA5085
// The sub-models with a mode menu ("SA", "RTSA"): 2 to 4.
inline constexpr bool IsSiglentSweptModeModel(int sub) {
    return sub >= kSiglentSva && sub <= kSiglentSsaR;
}
inline constexpr bool IsSiglentModel(int sub) {
    return sub >= kSiglentSsa && sub <= kSiglentSsa5000;
}

// ---- UnitSubModel (the UNI-T sub-model) ----------------------------------------------------------
inline constexpr int kUniTNone = 0;
inline constexpr int kUniTUts1000 = 1;  // UTS1032, UTS1015
inline constexpr int kUniTUts3000 = 2;  // UTS3036, UTS3021: the models with a tracking generator

// ---- OwonSubModel -------------------------------------------------------------------------------
inline constexpr int kOwonNone = 0;
inline constexpr int kOwonXsa1000 = 1;  // XSA1000/NSA1000 and their labels
inline constexpr int kOwonXsa800 = 2;   // XSA800/NSA800 and their labels (375 points)

// ---- GeneratorFamily (external generator) -------------------------------------------------------
inline constexpr int kGeneratorNone = 0;
inline constexpr int kGeneratorSiglentSsg = 2;  // the only kind that gets commands

// ---- Reply tags of ReadAnalyzerReply and ReadAnalyzerReplyBasic ---------------------------------
// "5000" (named after the RSA's model code) keeps every byte; "OWON" and "UNIT" drop the CR LF.
inline constexpr QLatin1String kReplyTagWhole{"5000"};
inline constexpr QLatin1String kReplyTagOwon{"OWON"};
inline constexpr QLatin1String kReplyTagUniT{"UNIT"};

}  // namespace quorvel
