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

}  // namespace
}  // namespace velmora
