#pragma once

// The data-file readers' surroundings for a fuzz target: a program folder with its "src" data
// folder (the work folder), the catalogue, a message panel and scripted boxes of their own, and
// a fixed clock. Made fresh for each input so that nothing read before is carried over.

#include <QDateTime>

#include "core/data_paths.h"
#include "core/message_catalogue.h"
#include "core/message_panel.h"
#include "datafiles/data_file_env.h"
#include "datafiles/table_document.h"
#include "fuzz_support.h"
#include "platform/dialogs/scripted_dialogs.h"

namespace quorvel::fuzz {

struct DataFiles {
    DataFiles() : env(TheMessageCatalogue()) {
        env.SetFolders(BuildDataPaths(WorkFolder(), WorkFolder()));
        env.Messages = &panel;
        env.Prompts = &boxes;
        env.Now = [] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); };
    }
    MessagePanel panel;
    ScriptedDialogs boxes;
    DataFileEnv env;
    TableDocument table;
};

}  // namespace quorvel::fuzz
