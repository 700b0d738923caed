#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (corpus/<target>/seed-*) from the test fixtures
and from replies and files the unit tests use. Inputs the fuzzer found (crash-*, leak-*, ...)
live beside the seeds and are kept; run this again after a fixture changes."""
import pathlib
import struct

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
FIX = ROOT / "tests" / "fixtures"
CORPUS = HERE / "corpus"


def put(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / ("seed-" + name)).write_bytes(data if isinstance(data, bytes) else data.encode("latin-1"))


def fixture(rel):
    return (FIX / rel).read_bytes()


def floats(values, big):
    return b"".join(struct.pack(">f" if big else "<f", v) for v in values)


def crlf(text):
    return text.replace("\n", "\r\n").encode("utf-8")


WIN = "datafiles/windows/src/"

# ---- INI files --------------------------------------------------------------------------------
put("ini_file", "settings", crlf(
    "[Option]\nLanguage=1\nMaxPeaks=10\nBeep=1\nSweep_Add_107dB=0\nPath_Out=C:\\Quorvel\\out\\\n"
    "[DSA]\nRefLeveldBm=-10.5\n[RIGOL]\nInvert_IEEE=-1\n[SSA]\nSweepMultiply=1\nMeasure_Delay=$20\n"
    "[General]\nStyle=Luna\nVOSK_MODE=9\n"))
put("ini_file", "connection", crlf(
    "[ADR_DSA]\nIP=192.168.0.10\n[ADR_SG]\nIP=xxx.xxx.xxx.xxx\n[COM]\nCom=1\nBaud=3\nBit=1\nParity=2\nStop=0\nFlow=1\n"))
put("ini_file", "quirks", b"\xef\xbb\xbf; comment\r\nkey before=section\r\n[ a ]\r\nK = \"quoted\" \r\n"
    b"[A]\r\nk=second\r\n[b]\r\nnoequals\r\n=empty key\r\nx=0x1F\r\ny=1E400\r\nz=caf\xe9\r\n")
put("ini_file", "limit", fixture(WIN + "Class_B.lim"))
put("ini_file", "icl", fixture("immunity/two_saves.icl"))
# Saved as "Unicode" by a Windows editor: UTF-16 with its byte-order mark, in both byte orders.
UNICODE_SETTINGS = "[Option]\r\nLanguage=DE\r\nPath_Out=C:\\Pr\u00fcfung \U0001d11e\r\n[DSA]\r\nRefLeveldBm=-10\r\n"
put("ini_file", "utf16le", UNICODE_SETTINGS.encode("utf-16"))
put("ini_file", "utf16be", b"\xfe\xff" + UNICODE_SETTINGS.encode("utf-16-be"))
# The other forms of whole text files (platform/ini/text_file.h): plainly UTF-16 without its mark,
# UTF-32 and a stray NUL (refused), lines ended by a lone CR.
put("ini_file", "utf16le-unmarked", UNICODE_SETTINGS.encode("utf-16-le"))
put("ini_file", "utf16be-unmarked", UNICODE_SETTINGS.encode("utf-16-be"))
put("ini_file", "utf32", b"\xff\xfe\x00\x00" + UNICODE_SETTINGS.encode("utf-32-le"))
put("ini_file", "lone-cr", UNICODE_SETTINGS.replace("\r\n", "\r").encode("utf-8"))
put("ini_file", "stray-nul", UNICODE_SETTINGS.replace("DE\r", "DE\0\r").encode("utf-8"))
# Binary data of 16-bit values 1 to 127: the NUL high halves of UTF-16 without its mark, but
# control characters between them, so no text (refused).
BINARY16 = b"".join(bytes([v, 0]) for v in range(1, 128))
put("ini_file", "binary16", BINARY16)

# ---- Trace blocks (selector byte first) -------------------------------------------------------
trio = [-50.5, -60.25, -70.0]
put("trace_block", "le", b"\x40#9000000012" + floats(trio, False) + b"\n")
put("trace_block", "be", b"\x20#9000000012" + floats(trio, True) + b"\n")
put("trace_block", "rsa", b"\x08#6000012" + floats([-40, -41, -42], True) + b"\n")
put("trace_block", "short", b"\x40#9000000012" + floats([-50.5], False) + b"\x01\x02")
put("trace_block", "nan", b"\x40#9000000012" + floats([-50.5, float("nan"), -70], False))
put("trace_block", "huge", b"\x40#9000000012" + floats([-50.5, 200000.0, -70], False))
put("trace_block", "inf", b"\x40#9000000012" + floats([float("-inf"), -60, -70], False))
put("trace_block", "nolength", b"\x44#0" + floats(trio, False))
put("trace_block", "points2", b"\x43#9000000012" + floats(trio, False) + b"\n")

# ---- ASCII lists: the selector's low nibble picks the reader (table order of the target) -------
ascii_seeds = {
    0: b"#40018-50.5,-60.25,-70\r\n",                                   # Unit
    1: b"#40018-50.5,-60.25,-70\r\n",                                   # UnitEmi
    2: b"-50.5,-60.25,-70\n",                                           # RigolRealtime
    3: b"-50.5,-60.25,-70,\n",                                          # RigolEmi
    4: b"-50.5,-60.25,-70\n",                                           # Fpc
    5: b"-5.050000000e+01,-6.025000000e+01,-7.000000000e+01,\n",        # SiglentSsaDbm
    6: b"-5.050000000e+01,NaN,-7.000000000e+01,",                       # SiglentSsaDbuv
    7: b"#9000000018-50.50,-60.25,-70.00\r\n",                          # Owon
    8: b"#9000000018-50.50,-60.25,-70.00\r\n",                          # OwonPoints
    9: b"-5.050000e+01,-6.025000e+01,-7.000000e+01\n",                  # SiglentDbm
    10: b"-5.050000e+01,1.2.3,-7.000000e+01\r\n",                      # SiglentDbuv
    11: b"-5.050000e+01,-6.025000e+01,-7.000000e+01\n",                 # SiglentRealtime
}
for kind, reply in ascii_seeds.items():
    put("trace_ascii", "kind%02d" % kind, bytes([kind]) + reply)
    put("trace_ascii", "kind%02d-checked" % kind, bytes([kind | 0x40 | 0x20]) + reply)

# ---- Data files -------------------------------------------------------------------------------
put("table_file", "cable", b"\x00" + fixture(WIN + "comp/others/Cable_5m.cac"))
put("table_file", "amp", b"\x01" + fixture(WIN + "comp/amplifiers/LNA 20dB.amp"))
put("table_file", "ant", b"\x02" + fixture(WIN + "comp/antennas/BiLog.ant"))
for mode in range(4):
    put("limit_file", "mode%d" % mode, bytes([mode]) + fixture(WIN + "Class_B.lim"))
put("limit_file", "further", b"\x01" + crlf(
    "[Application]\nSoftware=Halvek QN-X47-F28\nVersion=Release\nDate=1.2.2023 10:00:00\n\n"
    "[General]\nName=class_b.lim\nLevel_Interplot_Mode=lin\nUnits=dBuV/m\n\n"
    "[Data]\nFreq1=150.000\nLev1=66\nFreq2=500000\nLev2=56\nFreq3=30000000\nLev3=50\n\n"
    "[Data_Limit1]\nCaption=QP\nColor=clred\nStyle=PSDASH\nFreq1=1.000.000\nLev1=60\nBreak1=0\nFreq2=500\n"
    "Lev2=55.5\nBreak2=1\nFreq3=499\nLev3=50\nFreq4=2000000\nLev4=40\nOther=x\n\n"
    "[Data_Limit3]\nFreq1=150000\nLev1=30\nLev2=31\nFreq3=5\nLev3=5\n\n"
    "[Data_Limit21]\nCaption=never\nFreq1=1\nLev1=1\n"))
put("segment_file", "sweep", fixture(WIN + "EN55032 QP.seg"))
put("segment_file", "realtime", fixture(WIN + "Realtime 25.seg_rtr25"))
put("lsc_file", "lisn", fixture(WIN + "comp/lisn/LISN 50uH.lsc"))
put("lsc_file", "probe", fixture(WIN + "comp/current probes/Probe F-33.lsc"))
put("csv_import", "table", b"freq[Hz];value[dB]\r\n150000;1.5\r\n200000;2\r\n30000000;-3,25\r\n")
put("csv_import", "bad", b"freq[Hz];value[dB]\r\n150000;1.5\r\n200000\r\n")
put("csv_import", "empty-line", b"freq[Hz];value[dB]\r\n150000;1.5\r\n\r\n300000;2\r\n")
put("csv_import", "utf16", b"\xff\xfe" + "freq[Hz];value[dB\u00b5V]\r\n150000;1,5\r\n200000;2\r\n".encode("utf-16-le"))
put("csv_import", "utf16-unmarked", "freq[Hz];value[dB\u00b5V]\r\n150000;1,5\r\n200000;2\r\n".encode("utf-16-be"))
put("csv_import", "utf32", b"\xff\xfe\x00\x00" + "freq[Hz];value[dB]\r\n150000;1,5\r\n".encode("utf-32-le"))
put("csv_import", "lone-cr", b"freq[Hz];value[dB]\r150000;1.5\r200000;2\r")
put("csv_import", "stray-nul", b"freq[Hz];value[dB]\r\n150000;1.5\x00\r\n200000;2\r\n")
put("csv_import", "binary16", BINARY16)

# ---- Chart files: 0 everything, 1 raw traces, 2 reference trace, 3 compensation ---------------
for sel, name in ((0, "all"), (1, "raw"), (2, "reference")):
    put("chart_file", name + "-traces", bytes([sel]) + fixture("charts/golden-chart-traces.drw"))
put("chart_file", "all-chart-only", b"\x00" + fixture("charts/golden-chart-only.drw"))
put("chart_file", "compensation", b"\x03" + fixture("charts/golden.cmp"))

# ---- Immunity calibration and bridge files ----------------------------------------------------
put("immunity_file", "calibration", b"\x00" + fixture("immunity/two_saves.icl"))
put("immunity_file", "bridge", b"\x01" + crlf(
    "[Application]\nSoftware=Halvek QN-X47-F28\n[Data]\nFreq1=150000\nLev1=-0.5\nFreq2=80000000\nLev2=-1.25\n"))

IDENTITIES = [
    "Rigol Technologies,DSA815,DSA8A123456789,00.01.19.00.02\n",
    "Rigol Technologies,DSA815,DSA8A118000001,00.01.18.00.02\n",
    "Rigol Technologies,DSA832,DSA8B123456789,00.01.06.00.01\n",
    "Rigol Technologies,DSA875,DSA8C123456789,00.01.05.00.01\n",
    "Rigol Technologies,DSA1030,DSA1A123456789,00.01.00.00.01\n",
    "Rigol Technologies,DSA1030A,DSA1B123456789,00.01.00.00.01\n",
    "Rigol Technologies,DSA705,DSA7A123456789,00.01.02.00.01\n",
    "Rigol Technologies,DSA710,DSA7B123456789,00.01.02.00.01\n",
    "Rigol Technologies,RSA3015E,RSA3A123456789,00.01.05.00.00\n",
    "Rigol Technologies,RSA3015N,RSA3B123456789,00.01.05.00.00\n",
    "Rigol Technologies,RSA3030,RSA3C123456789,0.2.9\n",
    "Rigol Technologies,RSA3030,RSA3C123456789,0.3.0.1\n",
    "Rigol Technologies,RSA3030E,RSA3E123456789,0.2.9\n",
    "Rigol Technologies,RSA3030N,RSA3D123456789,0.2.9\n",
    "Rigol Technologies,RSA3045,RSA3F123456789,0.3.0\n",
    "Rigol Technologies,RSA3045N,RSA3H123456789,0.3.0\n",
    "Rigol Technologies,RSA5032,RSA5A123456789,0.3.0\n",
    "Rigol Technologies,RSA5065,RSA5B123456789,0.3.0\n",
    "Rigol Technologies,RSA3045E,RSA3G123456789,0.3.0\n",
    "Rigol Technologies,DSA815,DSA8A12,00.01.19.00.02\n",
    "Siglent Technologies,SSA3021X,SSA3XAAQ123456,3.2.2.5.1R2\n",
    "Siglent Technologies,SSA3032X,SSA3XCAQ123456,2.1.1.2\n",
    "Siglent Technologies,SSA3075X,SSA3XDAQ123456,2.1.1.1\n",
    "B&K Precision,2682,BK26820001,3.2.2.5\n",
    "B&K Precision,2683,BK26830001,3.2.2.5\n",
    "Teledyne LeCroy,T3SA3100,T3SA31000001,3.2.2.5\n",
    "Teledyne LeCroy,T3SA3200,T3SA32000001,3.2.2.5\n",
    "Vendor,SPA921X,SPA9210001,3.2.2.5\n",
    "Vendor,SPA932X,SPA9320001,3.2.2.5\n",
    "Siglent Technologies,SVA1032X,SVA1XEAX123456,2.2.1.2.5\n",
    "Siglent Technologies,SVA1015X,SVA1XDAX123456,2.2.1.2.5\n",
    "Siglent Technologies,SVA1075X,SVA1XFAX123456,2.2.1.2.4\n",
    "Siglent Technologies,SHA851A,SHA8XAAX123456,1.1.1.1.1\n",
    "Siglent Technologies,SHA852A,SHA8XBAX123456,1.1.1.1.1\n",
    "Siglent Technologies,SHA862A,SHA8XCAX123456,1.1.1.1.1\n",
    "Siglent Technologies,SSA3032X Plus,SSA3PCAQ123456,3.2.2.5.1\n",
    "Siglent Technologies,SSA3015X Plus,SSA3PAAQ123456,3.2.2.5.1\n",
    "Siglent Technologies,SSA3021X Plus,SSA3PBAQ123456,3.2.2.5.1\n",
    "Siglent Technologies,SSA3075X Plus,SSA3PDAQ123456,3.2.2.5.1\n",
    "Siglent Technologies,SSA3032X-R,SSA3RAAQ123456,3.2.2.5.1\n",
]

# ---- Wire replies -----------------------------------------------------------------------------
put("nmea", "checked", b"$GPRMC,123519,A,4807.0380,N,01131.0000,E,022.4,084.4,230394,003.1,W*6A\r\n")
put("nmea", "plain", b"$GPRMC,123519,A,4807.0380,N,01131.0000,E,022.4,084.4,230394\r\n")
put("nmea", "void", b"GPRMC,123520,V,4807.0380,S,01131.0000,W,000.5,084.4,230394,,,N")
put("nmea", "wrong", b"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n")
for i, line in enumerate(IDENTITIES):
    put("identification", "analyzer%02d" % i, line.strip('"').replace("\\n", "\n"))
put("identification", "generator", "Siglent Technologies,SSG3021X,SSG3XABC123,3.01.01.02\n")
put("identification", "receiver", "Vosk-R7 V1.1.40\n")

points = "".join("-%d.5\n" % (40 + i) for i in range(10))
put("receiver_datagrams", "trace10", b"\x0a" + b"V1.1.40 YES\n" + points.encode())
put("receiver_datagrams", "comma", b"\x83" + b"V1.2.0\n-40,5\nNO\n-41,5\n")
put("receiver_datagrams", "bad", b"\x03" + b"V0.9\nx\n\n-1e999\n")


def rpc_reply(xid, results, accept=0, denied=False):
    body = struct.pack(">II", xid, 1)
    if denied:
        body += struct.pack(">III", 1, 0, 2)  # MSG_DENIED, RPC_MISMATCH, low..
    else:
        body += struct.pack(">IIII", 0, 0, 0, accept) + results
    return struct.pack(">I", 0x80000000 | len(body)) + body


create_link = struct.pack(">IIII", 0, 1, 1024, 65536)
device_read = struct.pack(">III", 0, 4, 5) + b"hello\0\0\0"
put("rpc_reply", "create-link", rpc_reply(1, create_link))
put("rpc_reply", "device-read", rpc_reply(2, device_read))
put("rpc_reply", "two-records", rpc_reply(3, struct.pack(">I", 1024)) + rpc_reply(4, device_read))
put("rpc_reply", "denied", rpc_reply(5, b"", denied=True))
# A record in two fragments.
body = struct.pack(">II", 6, 1) + struct.pack(">IIII", 0, 0, 0, 0) + device_read
put("rpc_reply", "fragments", struct.pack(">I", 8) + body[:8] + struct.pack(">I", 0x80000000 | (len(body) - 8)) + body[8:])

# ---- Projects and packages: 0 project, then coverage, generator, immunity, EN 61000-4-20 --------
put("project_file", "project", b"\x00" + (
    "[Application]\nSoftware=Halvek QN-X47-F28\nVersion=Quorvel V09.19\nDate=01.02.2024 10:00:00\n"
    "[SetUp]\nStart_Hz=150.000\nStop_Hz=30.000.000\nHigh_Pegel=100\nLow_Pegel=0\nGAP1=6\nGAP2=9.5\n"
    "LIM1=f.lim\nLIM2=none\nCABLE=f.cac\nAMP=f.amp\nANT=f.ant\nLISN=f.lsc\n"
    "SEG1=f.seg\nSEG2=set2.seg\nSEG1_RTR=rt1.seg_rtr\nSEG2_RTR=\nSEG1_RTS=rt1.seg_rts\nSEG2_RTS=\n"
    "REP=Report1.rep\nSPAN=2.5\nIMP=75\nREMEASURETIME=3\nDet=QPEAK\nSweep=1.000\nRBW=9.000\nPREAMP=on\nATT=\n"
    "[SetUp2]\nFREQ_A=100.000.000\nHigh_Pegel_dbm=-20\nSweep=10.000\n[Notes]\nText=caf\xe9\n"
).replace("\n", "\r\n").encode("latin-1"))
put("project_file", "coverage", b"\x01[SetUp2]\r\nATT=\r\nRBW=1.000\r\nSPAN=2.000.000\r\nSweep=100\r\n")
put("project_file", "generator", b"\x02[SetUp3]\r\nT0=5\r\n[setup4]\r\nAmp_inc=Amp_inc.1\r\n")
put("project_file", "immunity", b"\x03[SetUp]\r\nLevel=3\r\n")
put("project_file", "tem", b"\x04[Setup]\r\nFkhz=7\r\n")

# ---- Click-rate frames and number replies --------------------------------------------------------
put("click_frame", "le", b"\x40#9000000012" + floats(trio, False) + b"\n")
put("click_frame", "rsa", b"\x08#6000012" + floats([-40, -41, -42], True) + b"\n")
put("click_frame", "nohash", b"\x40xx" + floats([-50.5, float("inf")], False))
for i, reply in enumerate([b"-50.25\n", b"1.5E+06\r\n", b" 9,5 ", b"+1.00000E-003", b"0x1F", b"$20", b"17\n",
                           b"1e400", b"-0", b"NaN", b"12.34.56", b"1,234.5"]):
    put("number_reply", "%02d" % i, reply)

# ---- VISA resource names (then a find expression and a name, one a line) ------------------------
for i, name in enumerate([b"TCPIP0::192.168.0.10::INSTR", b"TCPIP::127.0.0.1::5025::SOCKET",
                          b"TCPIP0::[fe80::1]::inst1::INSTR", b"USB0::0x1AB1::0x0960::DSA8A123456789::INSTR",
                          b"USB0::0x1AB1::0x0960::DSA8A1::0::INSTR", b"ASRL3::INSTR", b"ASRL/dev/ttyUSB0::INSTR",
                          b"?*INSTR\nTCPIP0::10.0.0.1::INSTR", b"USB?*::0x1AB1?*\nUSB0::0x1AB1::0x0960::X::INSTR"]):
    put("resource_name", "%02d" % i, name)

# ---- Mail settings: 0 the enciphered file, 1 the settings text ----------------------------------
put("mail_settings", "file", b"\x00" + fixture("mail/sample.eml"))
put("mail_settings", "text", b"\x01" + b'"smtp.example.com","587","user","secret","from@example.com","to@example.com"')

# ---- The chart's CSV import and report templates -------------------------------------------------
put("chart_csv", "default", fixture("csv/export-default.csv"))
put("chart_csv", "pipe", b"Set1_Freq|Set1_Level\r\n150000|40\r\n")
put("chart_csv", "utf16", b"\xfe\xff" + "Set1_Freq[Hz];Set1_Level[dB\u00b5V]\r\n150000;40\r\n".encode("utf-16-be"))
put("chart_csv", "utf16-unmarked", "Set1_Freq[Hz];Set1_Level[dB\u00b5V]\r\n150000;40\r\n".encode("utf-16-le"))
put("chart_csv", "utf32", b"\x00\x00\xfe\xff" + "Set1_Freq[Hz];Set1_Level[dBuV]\r\n150000;40\r\n".encode("utf-32-be"))
put("chart_csv", "lone-cr", b"Set1_Freq[Hz];Set1_Level[dBuV]\r150000;40\r151000;41\r")
put("chart_csv", "stray-nul", b"Set1_Freq[Hz];Set1_Level[dBuV]\r\n150000;40\x00\r\n")
put("chart_csv", "binary16", BINARY16)
put("chart_csv", "raw2", b'"Raw2_Freq";"Raw2_Level";"x"\r\n"150000,5";"-3,25";""\r\n1e9;1e400;\r\n')
put("report_template", "full", crlf("[Data]\n" + "".join(
    "Cap%d=Item %d\nText%d=a=b;c\n" % (n, n, n) for n in range(1, 15))))
put("report_template", "gap", crlf("[Data]\nCap1=Title\nText1=x\nCap2=\nCap3=Later\n"))
put("report_template", "other", crlf("[Other]\nCap1=x\n[Data\nCap1"))

# ---- Translation tables: a slice of the shipped table, and value-list titles without a value -----
shipped = (ROOT / "resources" / "app_string.csv").read_bytes().split(b"\r\n")
keep = (b"Form1\tMainMenu1-", b"Form1\tValueListEditor1.", b"Form1\tButton3.", b"Form1\tLabel1.",
        b"Form1\tTabSheet1.", b"Frame141\t", b"Form21\tForm21.", b"DLG-String\t")
rows = [shipped[0]] + [r for r in shipped[1:] if r.startswith(keep)]
rows += [r for r in shipped if r.startswith(b"GP-String\t")][:20]
put("language_table", "shipped-slice", b"\r\n".join(rows) + b"\r\n")
head = "\ufeffForm\tComponent\tEN\tZH-CN\tDE\tIT\tFR\t\n"
put("language_table", "titles", crlf(head +
    "Form1\tValueListEditor1.Item0\tKey%Value\t%\tSchl\u00fcssel%\tChiave%Valore%x\t\n"
    "Frame141\tValueListEditor2.Item0\tKey%\t\t%%\t\n"
    "Form1\tValueListEditor1.Item6\tLimit1\t\u9650\u503c1\tGrenzwert1\n"
    "Form1\tValueListEditor1.Item7\tLimit2\t\tGrenzwert1\t\n"
    "GP-String\t1\tClose Quorvel ?\t\tQuorvel schlie\u00dfen ?\t\n"
    "DLG-String\tSMsgDlgYes\tYes\t\tJa\t\n"))
put("language_table", "menu-paths", crlf(head +
    "Form1\tMainMenu1-\tx\ty\tz\t\n"
    "Form1\tMainMenu1-0\tx\n"
    "Form1\tMainMenu1-01020304050607\tdeep\t\t\n"
    "Form1\tMainMenu1-0x\thex\t\t\n"
    "Form1\tTabSheet1.Caption\n"
    "GP-String\t-1\tneg\n"
    "GP-String\t99999999999\tbig\n"
    "DLG-String\t\tno name\tx\n"))
# The other forms of the table as text (platform/ini/text_file.h): plainly UTF-16 without its mark,
# lines ended by a lone CR.
LABEL_ROWS = "Form1\tLabel1.Caption\tLabel\t\u6807\u7b7e\tBeschriftung\t\nGP-String\t1\tClose Quorvel ?\t\t\t\n"
put("language_table", "utf16-unmarked", (head[1:] + LABEL_ROWS).replace("\n", "\r\n").encode("utf-16-le"))
put("language_table", "lone-cr", (head + LABEL_ROWS).replace("\n", "\r").encode("utf-8"))
put("language_table", "utf16le", (head[1:] + LABEL_ROWS).replace("\n", "\r\n").encode("utf-16"))
put("language_table", "utf32", b"\xff\xfe\x00\x00" + (head[1:] + LABEL_ROWS).replace("\n", "\r\n").encode("utf-32-le"))
put("language_table", "stray-nul", (head + LABEL_ROWS).replace("Label\t", "Label\0\t").encode("utf-8"))
put("language_table", "binary16", BINARY16)
