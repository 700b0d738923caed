#pragma once

// The project code on a temporary data root laid out as copied from Windows: src/ with sub-folders,
// rep/, the last-project memory beside them; the measurement engine on the simulated analyzer.

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>

#include "core/message_catalogue.h"
#include "datafiles/data_file_env.h"
#include "measurement/packages.h"
#include "measurement/project_grid_rows.h"
#include "measurement/projects.h"
#include "platform/chart/chart_display_state.h"
#include "platform/ini/ini_file.h"
#include "run_fixture.h"

namespace quorvel {

class ProjectFixture : public RunFixture {
  protected:
    void SetUp() override {
        RunFixture::SetUp();
        BuildMessageCatalogue();
        const QString base = root.path() + "/";
        core.paths = BuildDataPaths(base, base);
        env.SetFolders(core.paths);
        env.Now = [] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); };
        QDir(base).mkpath("src");
        QDir(base).mkpath("rep");
        projects = std::make_unique<Projects>(m, display, env);
        projects->SetGrids(grid, coverage);
        FillProjectGrid(grid, core.state.Files);
        FillCoverageGrid(coverage, core.state.Files);
    }

    // A file under the data root written as on Windows: CR LF line ends, Windows-1252 text.
    QString Write(const QString& relative, const QString& text) {
        const QString path = root.path() + "/" + relative;
        QDir().mkpath(path.left(path.lastIndexOf('/')));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QString crlf = text;
        crlf.replace("\r\n", "\n").replace("\n", "\r\n");
        file.write(crlf.toLatin1());
        return path;
    }
    QString Read(const QString& relative) {
        QFile file(root.path() + "/" + relative);
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll());
    }

    static QString LimitText() {
        return "[General]\nUnits=dBuV\n[Data]\nFreq1=150.000\nLev1=66\nFreq2=30.000.000\nLev2=50\n";
    }
    static QString CableText() {
        return "[General]\nLevel_Interplot_Mode=lin\n[Data]\nFreq1=100.000\nLev1=1\nFreq2=200.000\nLev2=2\n";
    }
    static QString SegText(qint64 start, qint64 stop) {
        return QString(
                   "[Data]\nFRQa__1=%1\nFRQb__1=%2\nBW____1=9000\nSweep_1=100\nAtt___1=10\nPreAmp1=off\n"
                   "Detector1=POS\n")
            .arg(start)
            .arg(stop);
    }

    // Every section's key=value pairs as Python's configparser reads the file (section names in
    // lower case), each line decoded as the program reads it: UTF-8, or else Windows-1252.
    QMap<QString, QStringList> ConfigParser(const QString& path) {
        QProcess python;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PYTHONIOENCODING", "utf-8");
        python.setProcessEnvironment(environment);
        const QString script =
            "import configparser,sys\n"
            "c=configparser.ConfigParser(interpolation=None,strict=False)\n"
            "c.optionxform=str\n"
            "def dec(b):\n"
            "  try: return b.decode('utf-8')\n"
            "  except UnicodeDecodeError: return b.decode('cp1252','replace')\n"
            "c.read_string('\\n'.join(dec(l) for l in open(sys.argv[1],'rb').read().split(b'\\n')))\n"
            "for s in c.sections():\n"
            "  for k,v in c[s].items(): print(s.lower()+'|'+k+'='+v)\n";
        python.start("python3", {"-c", script, path});
        python.waitForFinished(-1);
        QMap<QString, QStringList> sections;
        for (const QString& line :
             QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
            sections[line.section('|', 0, 0)] << line.section('|', 1);
        return sections;
    }

    ChartDisplayState display;
    DataFileEnv env{TheMessageCatalogue()};
    ValueListModel grid;
    ValueListModel coverage;
    std::unique_ptr<Projects> projects;
};

}  // namespace quorvel
