// velmora-record --device strap against a fake strap on a fake BlueZ (a private bus, so no
// Bluetooth is touched): the scripted intervals come back exactly in RR.bfd across uint8
// and uint16 rates, energy, notifications of none and of nine intervals, contact lost and
// back, the battery and a link drop mid-recording; a strap sending milliseconds; the raw
// ECG refused by the strap, and a raw-ECG recording of a known ECG giving the beats the
// same ECG gives at 500 samples/s.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <numbers>

#include "acquisition/ecg_chain.h"
#include "acquisition/heart_rate_measurement.h"
#include "acquisition/record_codec.h"

namespace velmora {
namespace {

constexpr char kAddress[] = "AA:BB:CC:DD:EE:FF";

// A private bus and the fake strap on it for one test.
class TFakeStrap {
 public:
  bool Start(const QStringList& script, const QStringList& fakeArgs, const QString& dir) {
    Bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--config-file=/usr/share/dbus-1/session.conf"),
               QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    if (!Bus.waitForReadyRead(10000)) {
      return false;
    }
    Address = QString::fromUtf8(Bus.readLine()).trimmed();
    QFile file(dir + QStringLiteral("/script.jsonl"));
    if (!file.open(QIODevice::WriteOnly) || file.write(script.join(u'\n').toUtf8()) < 0) {
      return false;
    }
    file.close();
    Fake.setProcessEnvironment(Environment());
    Fake.start(QStringLiteral("/usr/bin/python3"),
               QStringList{QStringLiteral(VELMORA_SOURCE_DIR "/scripts/fake_strap.py")} + fakeArgs +
                   QStringList{file.fileName()});
    return Fake.waitForReadyRead(20000) && Fake.readLine().startsWith("ready");
  }
  ~TFakeStrap() {
    for (QProcess* p : {&Fake, &Bus}) {
      p->terminate();
      if (!p->waitForFinished(5000)) {
        p->kill();
        p->waitForFinished(2000);
      }
    }
  }
  QProcessEnvironment Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), Address);
    env.insert(QStringLiteral("BLUETOOTH_FORCE_DBUS_LE_VERSION"), QStringLiteral("5.66"));
    return env;
  }

  QProcess Bus;
  QProcess Fake;
  QString Address;
};

struct TRecordRun {
  int Status = -1;
  QString Err;
};

TRecordRun Record(const TFakeStrap& strap, const QStringList& arguments) {
  QProcess record;
  record.setProcessEnvironment(strap.Environment());
  record.start(QStringLiteral(VELMORA_PROGRAM_DIR "/velmora-record"),
               QStringList{QStringLiteral("--device"), QStringLiteral("strap"),
                           QStringLiteral("--address"), QLatin1String(kAddress)} +
                   arguments);
  TRecordRun run;
  if (record.waitForFinished(90000) && record.exitStatus() == QProcess::NormalExit) {
    run.Status = record.exitCode();
  }
  run.Err = QString::fromLocal8Bit(record.readAllStandardError());
  return run;
}

std::vector<TRecordPair> Beats(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) {
    return {};
  }
  const QByteArray bytes = f.readAll();
  return DecodeRecordFile(std::string_view(bytes.constData(), size_t(bytes.size())));
}

QString Json(const char* key, const QString& value) {
  return QStringLiteral("{\"%1\": %2}").arg(QLatin1String(key), value);
}

QString Hr(uint8_t flags, int rate, const std::vector<uint16_t>& ticks, int energy = -1) {
  QByteArray b;
  b.append(char(flags | (ticks.empty() ? 0 : kHrFlagRR) | (energy >= 0 ? kHrFlagEnergy : 0)));
  if (flags & kHrFlagWide) {
    b.append(char(rate & 0xFF)).append(char(rate >> 8));
  } else {
    b.append(char(rate));
  }
  if (energy >= 0) {
    b.append(char(energy & 0xFF)).append(char(energy >> 8));
  }
  for (uint16_t t : ticks) {
    b.append(char(t & 0xFF)).append(char(t >> 8));
  }
  return Json("hr", u'"' + QString::fromLatin1(b.toHex()) + u'"');
}

TEST(FakeStrap, RefusesStrapArgumentsThatDoNotFit) {
  QTemporaryDir dir;
  const QStringList cases[] = {
      {QStringLiteral("--device"), QStringLiteral("strap"), QStringLiteral("--address"),
       QStringLiteral("AA:BB:CC"), dir.path()},
      {QStringLiteral("--device"), QStringLiteral("pulse"), QStringLiteral("--ecg"), dir.path()},
      {QStringLiteral("--address"), QLatin1String(kAddress), dir.path()},
      {QStringLiteral("--device"), QStringLiteral("strap"), QStringLiteral("--emulation"),
       dir.path()},
  };
  for (const QStringList& arguments : cases) {
    SCOPED_TRACE(qPrintable(arguments.join(u' ')));
    QProcess record;
    record.start(QStringLiteral(VELMORA_PROGRAM_DIR "/velmora-record"), arguments);
    ASSERT_TRUE(record.waitForFinished(10000));
    EXPECT_EQ(record.exitCode(), 2);
    EXPECT_TRUE(record.readAllStandardError().startsWith("velmora-record: "));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
  }
}

TEST(FakeStrap, RecordsTheScriptedIntervalsExactly) {
  QTemporaryDir dir;
  // 1/1024 s ticks; the rate is what a strap computes from them.
  const auto rate = [](uint16_t t) { return int(std::lround(61440.0 / t)); };
  std::vector<uint16_t> sent;
  QStringList script{Json("subscribed", QStringLiteral("\"hr\""))};
  // Each notification follows the beats it reports, as a strap sends them.
  const auto send = [&](uint8_t flags, std::vector<uint16_t> ticks, int energy = -1) {
    double wait = ticks.empty() ? 1 : 0;
    for (uint16_t t : ticks) {
      wait += t / 1024.0;
    }
    script << Json("wait", QString::number(wait))
           << Hr(flags, ticks.empty() ? 60 : rate(ticks[0]), ticks, energy);
    sent.insert(sent.end(), ticks.begin(), ticks.end());
  };
  send(0x06, {1000});        // uint8 rate, in contact
  send(0x07, {1010, 990});   // uint16 rate
  send(0x06, {1005}, 1234);  // energy moves the intervals
  send(0x06, {});            // no interval
  send(0x07, {980}, 77);     // uint16 rate and energy
  send(0x04, {1001});        // contact lost
  send(0x06, {999});         // and back
  script << Json("battery", "85");
  send(0x06, {280, 282, 284, 286, 288, 290, 292, 294, 296});  // nine at once (2.5 s)
  script << Json("drop", "true") << Json("subscribed", QStringLiteral("\"hr\""));
  send(0x06, {1024});
  for (int i = 0; i < 3; ++i) {
    send(0x06, {uint16_t(1020 + i)});
  }
  script << Json("repeat", QStringLiteral("\"16400004\""))
                .replace(u'}', QStringLiteral(", \"every\": 1}"));
  TFakeStrap strap;
  ASSERT_TRUE(strap.Start(script, {}, dir.path()));
  const TRecordRun run =
      Record(strap, {QStringLiteral("--seconds"), QStringLiteral("15"), dir.path()});
  ASSERT_EQ(run.Status, 0) << qPrintable(run.Err);
  for (const char* notice : {"Strap battery: 85%", "no skin contact", "touches the skin again",
                             "reconnecting", "restored"}) {
    EXPECT_TRUE(run.Err.contains(QLatin1String(notice))) << notice << qPrintable(run.Err);
  }
  const std::vector<TRecordPair> beats = Beats(dir.path() + QStringLiteral("/RR.bfd"));
  ASSERT_GE(beats.size(), sent.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(beats[i].Value, static_cast<float>(RRTicksToMs(sent[i]))) << i;
  }
  // After the drop the beats start afresh: a gap, not an interval across it.
  const size_t afterDrop = 16;
  EXPECT_GT(beats[afterDrop].Time - beats[afterDrop - 1].Time, beats[afterDrop].Value / 1000 + 0.3);
}

TEST(FakeStrap, ReadsAMillisecondStrapAsSuch) {
  QTemporaryDir dir;
  QStringList script{Json("subscribed", QStringLiteral("\"hr\""))};
  std::vector<uint16_t> sent;
  for (int i = 0; i < 14; ++i) {
    const uint16_t ms = uint16_t(800 + 5 * (i % 3));
    script << Hr(0x06, int(std::lround(60000.0 / ms)), {ms}) << Json("wait", "0.8");
    sent.push_back(ms);
  }
  script << Json("repeat", QStringLiteral("\"164b2003\""))
                .replace(u'}', QStringLiteral(", \"every\": 0.8}"));
  TFakeStrap strap;
  ASSERT_TRUE(strap.Start(script, {}, dir.path()));
  const TRecordRun run =
      Record(strap, {QStringLiteral("--seconds"), QStringLiteral("12"), dir.path()});
  ASSERT_EQ(run.Status, 0) << qPrintable(run.Err);
  EXPECT_TRUE(run.Err.contains(QLatin1String("in milliseconds"))) << qPrintable(run.Err);
  const std::vector<TRecordPair> beats = Beats(dir.path() + QStringLiteral("/RR.bfd"));
  ASSERT_GE(beats.size(), sent.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(beats[i].Value, float(sent[i])) << i;
  }
}

TEST(FakeStrap, TellsWhyTheStrapRefusesItsEcg) {
  QTemporaryDir dir;
  TFakeStrap strap;
  ASSERT_TRUE(strap.Start(
      {}, {QStringLiteral("--ecg"), QStringLiteral("--ecg-status"), QStringLiteral("5")},
      dir.path()));
  const TRecordRun run = Record(strap, {QStringLiteral("--ecg"), dir.path()});
  EXPECT_EQ(run.Status, 2);
  EXPECT_TRUE(run.Err.contains(QLatin1String("refused to start its ECG: invalid parameter")))
      << qPrintable(run.Err);
}

// A known ECG as a function of time: P, QRS and T waves as Gaussians around beats whose
// intervals swing between 0.8 and 1.0 s; smooth enough for the strap's 130 samples/s.
struct TKnownEcg {
  std::vector<double> Beats;
  TKnownEcg() {
    double t = 0.5;
    for (int i = 0; t < 20; ++i) {
      Beats.push_back(t);
      t += 0.9 + 0.1 * std::sin(i * 0.9);
    }
  }
  double operator()(double t) const {
    const auto wave = [t](double at, double height, double width) {
      const double x = (t - at) / width;
      return height * std::exp(-x * x / 2);
    };
    double v = 0;
    for (double b : Beats) {
      if (std::abs(t - b) < 1) {
        v += wave(b - 0.16, 100, 0.02) + wave(b - 0.025, -80, 0.008) + wave(b, 1200, 0.01) +
             wave(b + 0.025, -250, 0.008) + wave(b + 0.25, 250, 0.04);
      }
    }
    return v;
  }
};

TEST(FakeStrap, RawEcgGivesTheBeatsOfTheSameEcgAt500PerSecond) {
  const TKnownEcg ecg;
  // The reference: the recorder's chain on the ECG at 500 samples/s from t = 0.
  EcgChain chain;
  std::vector<double> reference;
  for (int n = 0; n < 10 * kEcgSampleRate; ++n) {
    const EcgChainSample out = chain.Put(static_cast<float>(ecg(double(n) / kEcgSampleRate)));
    if (out.beat) {
      reference.push_back(out.pulseTime);
    }
  }
  // The strap: 128.7 samples/s (1 % slow), 73 a frame, frame 7 lost on the way.
  constexpr double kRate = 128.7;
  constexpr int kFrame = 73;
  constexpr int kLost = 7;
  const double lostFrom = kLost * kFrame / kRate;
  const double lostTo = (kLost + 1) * kFrame / kRate;
  QStringList script{Json("subscribed", QStringLiteral("\"ecg\"")), Json("wait", "0.5")};
  const uint64_t origin = 850'000'000'000'000'000ULL;
  for (int f = 0; f * kFrame / kRate < 11; ++f) {
    QByteArray b(1, 0);
    const int last = (f + 1) * kFrame - 1;
    const uint64_t ns = origin + uint64_t(std::llround(last / kRate * 1e9));
    for (int i = 0; i < 8; ++i) {
      b.append(char(ns >> (8 * i)));
    }
    b.append(char(0));
    for (int n = f * kFrame; n <= last; ++n) {
      const int32_t v = int32_t(std::lround(ecg(n / kRate)));
      b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)).append(char((v >> 16) & 0xFF));
    }
    if (f != kLost) {
      script << Json("ecg", u'"' + QString::fromLatin1(b.toHex()) + u'"') << Json("wait", "0.05");
    }
  }
  QTemporaryDir dir;
  TFakeStrap strap;
  ASSERT_TRUE(strap.Start(script, {QStringLiteral("--ecg")}, dir.path()));
  const TRecordRun run = Record(strap, {QStringLiteral("--ecg"), QStringLiteral("--seconds"),
                                        QStringLiteral("10"), dir.path()});
  ASSERT_EQ(run.Status, 0) << qPrintable(run.Err);
  const std::vector<TRecordPair> beats = Beats(dir.path() + QStringLiteral("/RR.bfd"));
  EXPECT_GT(Beats(dir.path() + QStringLiteral("/ECG.bfd")).size(), 9u * kEcgSampleRate);
  int compared = 0;
  for (double r : reference) {
    // The filters settle in the first seconds; the lost frame is a straight line.
    if (r < 2 || r > 9.5 || (r > lostFrom - 0.5 && r < lostTo + 1.5)) {
      continue;
    }
    double nearest = 1e9;
    for (const TRecordPair& beat : beats) {
      nearest = std::min(nearest, std::abs(beat.Time - r));
    }
    EXPECT_LT(nearest, 0.004) << "reference beat at " << r;
    ++compared;
  }
  EXPECT_GE(compared, 4);
}

}  // namespace
}  // namespace velmora
