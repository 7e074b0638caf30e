#pragma once

// The link to one Bluetooth LE strap, on Qt Bluetooth: connect to an address, discover the
// services, read the battery level and the body sensor location, and enable the heart-rate
// notifications, or (raw ECG) read the measurement-data service's features, enable its
// control point's indications and its data notifications and start the ECG stream. A
// link that drops is connected again by itself (some Linux adapters drop strap links
// after 30 s or 150 s) until kGiveUpMs pass without success; every connection sets the
// strap up afresh. It hands on the characteristics' raw bytes; the parsing is the beat
// source's.

#include <QBluetoothAddress>
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

class QLowEnergyController;
class QLowEnergyService;
class QTimer;

namespace velmora {

class TStrapLink : public QObject {
  Q_OBJECT

 public:
  enum class TState { Idle, Connecting, Ready, Reconnecting, Failed };
  Q_ENUM(TState)

  struct TOptions {
    QBluetoothAddress Address;
    bool Ecg = false;              // the raw-ECG stream instead of the heart-rate notifications
    int ConnectTimeoutMs = 20000;  // the first connection, set-up included
    int ReconnectDelayMs = 1000;
    int GiveUpMs = 120000;  // reconnecting without success
  };

  explicit TStrapLink(TOptions options, QObject* parent = nullptr);
  ~TStrapLink() override;

  void Start();
  // Stops the ECG stream (when it runs) and disconnects.
  void Stop();

  TState State() const { return State_; }
  QString Error() const { return Error_; }            // why it failed (English)
  int Battery() const { return Battery_; }            // percent; -1 not known
  int BodyLocation() const { return BodyLocation_; }  // the characteristic's code; -1 none

 signals:
  void StateChanged(velmora::TStrapLink::TState state);
  void HeartRateFrame(const QByteArray& value);
  void EcgFrame(const QByteArray& value);
  void BatteryChanged(int percent);
  // The link dropped and is being connected again; and it is back (set up afresh).
  void LinkLost();
  void LinkBack();

 private:
  void Connect();
  void OnConnected();
  void OnDisconnected();
  void OnDiscoveryFinished();
  void SetUpService(QLowEnergyService* service);
  void OnCharacteristic(const QByteArray& uuid, const QByteArray& value, bool read);
  void OnControlResponse(const QByteArray& value);
  void SetState(TState state);
  void Fail(const QString& error);
  void Retry();
  void DropServices();

  TOptions Options;
  TState State_ = TState::Idle;
  QString Error_;
  int Battery_ = -1;
  int BodyLocation_ = -1;
  bool WasReady = false;
  QLowEnergyController* Controller = nullptr;
  QPointer<QLowEnergyService> HeartRate;
  QPointer<QLowEnergyService> BatteryService;
  QPointer<QLowEnergyService> Measurement;
  QTimer* Deadline = nullptr;
  QElapsedTimer LostFor;
};

}  // namespace velmora
