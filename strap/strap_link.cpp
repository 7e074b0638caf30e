/*
 * Drives a Bluetooth LE strap as a state machine fed by Qt's asynchronous signals. Start opens a
 * controller; connection, service discovery, detail discovery and descriptor writes then follow
 * one another through the handlers until SetState reports Ready, directly after the heart-rate
 * subscription or, for raw ECG, once the strap accepts the start command. A single timer bounds
 * the first set-up and paces the reconnections, so the meaning of its timeout depends on State_.
 * Losing a ready link leads to Retry, which builds a new controller and new services, whereas Fail
 * ends the attempts until Start is called again.
 */
#include "strap/strap_link.h"

#include <QBluetoothDeviceInfo>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QTimer>

#include "acquisition/ecg_stream_frame.h"

namespace velmora {

namespace {

const QBluetoothUuid kMeasurementService(QStringLiteral("FB005C80-02E7-F387-1CAD-8ACD2D8DF0C8"));
const QBluetoothUuid kControlPoint(QStringLiteral("FB005C81-02E7-F387-1CAD-8ACD2D8DF0C8"));
const QBluetoothUuid kDataStream(QStringLiteral("FB005C82-02E7-F387-1CAD-8ACD2D8DF0C8"));

// Copies the bytes, so the result does not depend on the lifetime of the source.
QByteArray Bytes(std::span<const uint8_t> bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
}

// A view without ownership, valid only while `value` lives unmodified.
std::span<const uint8_t> Span(const QByteArray& value) {
  return {reinterpret_cast<const uint8_t*>(value.constData()), size_t(value.size())};
}

// Turns on notifications (or indications) of a characteristic through its configuration
// descriptor; false when it has none.
bool Subscribe(QLowEnergyService* service, const QLowEnergyCharacteristic& characteristic,
               bool indicate) {
  const QLowEnergyDescriptor config =
      characteristic.descriptor(QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration);
  if (!config.isValid()) {
    return false;
  }
  // The write is only requested here: true means that it was issued. Its success arrives later as
  // descriptorWritten, which is what moves the set-up on.
  service->writeDescriptor(config, indicate ? QLowEnergyCharacteristic::CCCDEnableIndication
                                            : QLowEnergyCharacteristic::CCCDEnableNotification);
  return true;
}

}  // namespace

TStrapLink::TStrapLink(TOptions options, QObject* parent)
    : QObject(parent), Options(std::move(options)) {
  Deadline = new QTimer(this);
  Deadline->setSingleShot(true);
  // The state at the moment of the timeout decides what it means: a first connection has run out
  // of time, or the next reconnection attempt is due. In the other states it does nothing.
  connect(Deadline, &QTimer::timeout, this, [this] {
    if (State_ == TState::Connecting) {
      Fail(QStringLiteral("the strap %1 did not connect within %2 s")
               .arg(Options.Address.toString())
               .arg(Options.ConnectTimeoutMs / 1000));
    } else if (State_ == TState::Reconnecting) {
      Retry();
    }
  });
}

TStrapLink::~TStrapLink() {
  Stop();
}

void TStrapLink::Start() {
  // A link that is connecting, ready or reconnecting is left alone; only an idle or failed one
  // starts afresh.
  if (State_ != TState::Idle && State_ != TState::Failed) {
    return;
  }
  Error_.clear();
  // Cleared so that the first Ready of this run is not announced as LinkBack.
  WasReady = false;
  SetState(TState::Connecting);
  // Covers the service set-up as well as the connection, since reaching Ready is what stops it on
  // success.
  Deadline->start(Options.ConnectTimeoutMs);
  Connect();
}

void TStrapLink::Stop() {
  Deadline->stop();
  // The stop command goes out before the services are dropped, because it is written through
  // Measurement. That pointer is null in heart-rate mode, so nothing is written there.
  if (Measurement && State_ == TState::Ready) {
    const QLowEnergyCharacteristic control = Measurement->characteristic(kControlPoint);
    if (control.isValid()) {
      Measurement->writeCharacteristic(control, Bytes(kEcgStopCommand));
    }
  }
  DropServices();
  if (Controller) {
    // Our handlers come off before the disconnection. State_ can still be Ready here, and a
    // `disconnected` signal reaching OnDisconnected would start a reconnection.
    Controller->disconnect(this);
    Controller->disconnectFromDevice();
    Controller->deleteLater();
    Controller = nullptr;
  }
  // A failure stays visible after Stop, together with its Error_ text.
  if (State_ != TState::Failed) {
    SetState(TState::Idle);
  }
}

void TStrapLink::Connect() {
  // Each attempt starts from nothing: the old services and controller are detached first, so that
  // their late signals cannot act on the new attempt.
  DropServices();
  if (Controller) {
    Controller->disconnect(this);
    Controller->deleteLater();
  }
  QBluetoothDeviceInfo device(Options.Address, QString(), 0);
  device.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
  Controller = QLowEnergyController::createCentral(device, this);
  connect(Controller, &QLowEnergyController::connected, this, &TStrapLink::OnConnected);
  connect(Controller, &QLowEnergyController::disconnected, this, &TStrapLink::OnDisconnected);
  connect(Controller, &QLowEnergyController::discoveryFinished, this,
          &TStrapLink::OnDiscoveryFinished);
  connect(Controller, &QLowEnergyController::errorOccurred, this,
          [this](QLowEnergyController::Error) {
            if (State_ == TState::Reconnecting) {
              return;  // the deadline tries again
            }
            if (State_ == TState::Connecting) {
              Fail(QStringLiteral("the strap %1 does not connect: %2")
                       .arg(Options.Address.toString(), Controller->errorString()));
            } else if (State_ == TState::Ready) {
              // An error on a ready link counts as a loss. If `disconnected` follows,
              // OnDisconnected finds the state already Reconnecting and does nothing, so LinkLost
              // is emitted once.
              OnDisconnected();
            }
          });
  Controller->connectToDevice();
}

void TStrapLink::OnConnected() {
  Controller->discoverServices();
}

void TStrapLink::OnDisconnected() {
  // Only a link that has been ready is reconnected; a strap that closes during the first set-up is
  // a failure. A drop during a reconnection attempt matches neither branch, and the running
  // Deadline brings the next attempt.
  if (State_ == TState::Ready || (State_ == TState::Connecting && WasReady)) {
    SetState(TState::Reconnecting);
    // Started at the loss and not by Retry, so GiveUpMs counts from the loss over all attempts
    // together.
    LostFor.start();
    emit LinkLost();
    Deadline->start(Options.ReconnectDelayMs);
  } else if (State_ == TState::Connecting) {
    Fail(QStringLiteral("the strap %1 closed the connection").arg(Options.Address.toString()));
  }
}

void TStrapLink::Retry() {
  // Checked only when an attempt is due. With the defaults, attempts begin about 1, 11, 21 and so
  // on up to 111 s after the loss, and the check at about 121 s exceeds 120 s and gives up.
  if (LostFor.elapsed() > Options.GiveUpMs) {
    Fail(QStringLiteral("the strap %1 did not come back within %2 s")
             .arg(Options.Address.toString())
             .arg(Options.GiveUpMs / 1000));
    return;
  }
  // Each attempt gets the set-up time of a first connection before the next one.
  Deadline->start(std::max(Options.ReconnectDelayMs, Options.ConnectTimeoutMs / 2));
  Connect();
}

void TStrapLink::OnDiscoveryFinished() {
  const QList<QBluetoothUuid> services = Controller->services();
  const QBluetoothUuid wanted = Options.Ecg
                                    ? kMeasurementService
                                    : QBluetoothUuid(QBluetoothUuid::ServiceClassUuid::HeartRate);
  // This also runs on reconnections, where a missing service ends the retries at once instead of
  // waiting for GiveUpMs.
  if (!services.contains(wanted)) {
    Fail(Options.Ecg ? QStringLiteral("the strap %1 offers no raw-ECG service")
                           .arg(Options.Address.toString())
                     : QStringLiteral("the strap %1 offers no heart-rate service")
                           .arg(Options.Address.toString()));
    return;
  }
  QLowEnergyService* main = Controller->createServiceObject(wanted, this);
  (Options.Ecg ? Measurement : HeartRate) = main;
  SetUpService(main);
  const QBluetoothUuid battery(QBluetoothUuid::ServiceClassUuid::BatteryService);
  if (services.contains(battery)) {
    // The member is assigned before SetUpService, because the handlers connected there tell the
    // services apart by comparing with the members.
    BatteryService = Controller->createServiceObject(battery, this);
    SetUpService(BatteryService);
  }
}

void TStrapLink::SetUpService(QLowEnergyService* service) {
  if (!service) {
    return;
  }
  connect(service, &QLowEnergyService::characteristicChanged, this,
          [this](const QLowEnergyCharacteristic& c, const QByteArray& value) {
            OnCharacteristic(c.uuid().toByteArray(), value, false);
          });
  connect(service, &QLowEnergyService::characteristicRead, this,
          [this](const QLowEnergyCharacteristic& c, const QByteArray& value) {
            OnCharacteristic(c.uuid().toByteArray(), value, true);
          });
  connect(service, &QLowEnergyService::descriptorWritten, this,
          [this, service](const QLowEnergyDescriptor& d, const QByteArray&) {
            // The heart-rate service gets one descriptor write, the measurement subscription, so
            // its confirmation completes the set-up.
            if (service == HeartRate && State_ != TState::Ready) {
              SetState(TState::Ready);
            } else if (service == Measurement) {
              // Both subscriptions made: ask for the stream once the data's is on.
              const QLowEnergyCharacteristic data = Measurement->characteristic(kDataStream);
              const QLowEnergyDescriptor dataConfig = data.descriptor(
                  QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration);
              // The control point's own confirmation is passed over here. Its indications carry
              // the answer to the start command, and that answer makes the link Ready in
              // OnControlResponse.
              if (d == dataConfig) {
                Measurement->writeCharacteristic(Measurement->characteristic(kControlPoint),
                                                 Bytes(kEcgStartCommand));
              }
            }
          });
  connect(service, &QLowEnergyService::errorOccurred, this,
          [this, service](QLowEnergyService::ServiceError error) {
            // A refused read of a side value does not stop the strap; the main service does.
            if (service != BatteryService && State_ == TState::Connecting &&
                error != QLowEnergyService::CharacteristicReadError) {
              Fail(QStringLiteral("the strap %1 refused its set-up (error %2)")
                       .arg(Options.Address.toString())
                       .arg(int(error)));
            }
          });
  connect(service, &QLowEnergyService::stateChanged, this,
          [this, service](QLowEnergyService::ServiceState state) {
            // Characteristics can be looked up only once discoverDetails has finished, so the
            // earlier state changes are ignored.
            if (state != QLowEnergyService::RemoteServiceDiscovered) {
              return;
            }
            if (service == BatteryService) {
              const QLowEnergyCharacteristic level =
                  service->characteristic(QBluetoothUuid::CharacteristicType::BatteryLevel);
              if (level.isValid()) {
                // The read supplies the current level; the notifications, where the strap has
                // them, supply later changes. Both arrive in OnCharacteristic.
                service->readCharacteristic(level);
                if (level.properties() & QLowEnergyCharacteristic::Notify) {
                  Subscribe(service, level, false);
                }
              }
            } else if (service == HeartRate) {
              const QLowEnergyCharacteristic location =
                  service->characteristic(QBluetoothUuid::CharacteristicType::BodySensorLocation);
              if (location.isValid()) {
                service->readCharacteristic(location);
              }
              if (!Subscribe(service,
                             service->characteristic(
                                 QBluetoothUuid::CharacteristicType::HeartRateMeasurement),
                             false)) {
                Fail(QStringLiteral("the strap %1 cannot notify its heart rate")
                         .arg(Options.Address.toString()));
              }
            } else if (service == Measurement) {
              const QLowEnergyCharacteristic control = service->characteristic(kControlPoint);
              if (!control.isValid() || !Subscribe(service, control, true) ||
                  !Subscribe(service, service->characteristic(kDataStream), false)) {
                Fail(QStringLiteral("the strap %1 cannot stream its ECG")
                         .arg(Options.Address.toString()));
                return;
              }
              // The value comes back to OnCharacteristic with `read` true, where it is checked as
              // the feature list.
              service->readCharacteristic(control);
            }
          });
  service->discoverDetails();
}

void TStrapLink::OnCharacteristic(const QByteArray& uuid, const QByteArray& value, bool read) {
  const QBluetoothUuid id(QString::fromLatin1(uuid));
  if (id == QBluetoothUuid(QBluetoothUuid::CharacteristicType::HeartRateMeasurement)) {
    // Frames that arrive before Ready are dropped, so listeners get data only after the
    // StateChanged that announces it.
    if (State_ == TState::Ready) {
      emit HeartRateFrame(value);
    }
  } else if (id == kDataStream) {
    if (State_ == TState::Ready) {
      emit EcgFrame(value);
    }
  } else if (id == kControlPoint) {
    // The control point serves two purposes: a read returns the features, while an indication is
    // an answer to a command.
    if (read) {
      if (!FeaturesOfferEcg(Span(value))) {
        Fail(QStringLiteral("the strap %1 does not offer raw ECG").arg(Options.Address.toString()));
      }
    } else {
      OnControlResponse(value);
    }
  } else if (id == QBluetoothUuid(QBluetoothUuid::CharacteristicType::BatteryLevel)) {
    if (!value.isEmpty()) {
      // The cast keeps the byte unsigned, as char may be signed: 0x64 gives 100. An empty value
      // leaves the last known level.
      Battery_ = static_cast<uint8_t>(value[0]);
      emit BatteryChanged(Battery_);
    }
  } else if (id == QBluetoothUuid(QBluetoothUuid::CharacteristicType::BodySensorLocation)) {
    if (!value.isEmpty()) {
      BodyLocation_ = static_cast<uint8_t>(value[0]);
    }
  }
}

void TStrapLink::OnControlResponse(const QByteArray& value) {
  TControlResponse response;
  std::string error;
  if (!ParseControlResponse(Span(value), response, error)) {
    return;  // not an answer to us
  }
  // Only the answer to the start command matters, and only until the link is ready; answers to
  // other commands or repeated ones change nothing.
  if (response.Opcode != kEcgStartCommand[0] || State_ == TState::Ready) {
    return;
  }
  if (!response.Ok()) {
    Fail(QStringLiteral("the strap %1 refused to start its ECG: %2")
             .arg(Options.Address.toString(),
                  QString::fromStdString(ControlStatusText(response.Status))));
    return;
  }
  SetState(TState::Ready);
}

void TStrapLink::SetState(TState state) {
  if (state == State_) {
    return;
  }
  // Must be computed before WasReady is set below. The first Ready finds it false and gives no
  // LinkBack; a Ready after a loss finds it true and does.
  const bool back = state == TState::Ready && WasReady;
  // Stored before the signals, so a slot that calls State() sees the new value.
  State_ = state;
  if (state == TState::Ready) {
    Deadline->stop();
    WasReady = true;
  }
  emit StateChanged(state);
  if (back) {
    emit LinkBack();
  }
}

void TStrapLink::Fail(const QString& error) {
  if (State_ == TState::Failed) {
    return;
  }
  // Set before SetState, so that a slot on StateChanged can already read Error().
  Error_ = error;
  Deadline->stop();
  DropServices();
  if (Controller) {
    Controller->disconnect(this);
    Controller->disconnectFromDevice();
    // Deletion is deferred because Fail is often called from a handler of this controller's own
    // signals.
    Controller->deleteLater();
    Controller = nullptr;
  }
  SetState(TState::Failed);
}

// The service objects are children of this link, not of the controller, so they are released here
// explicitly. Nulling the pointers also keeps Stop from writing to a dropped service.
void TStrapLink::DropServices() {
  for (QPointer<QLowEnergyService>* service : {&HeartRate, &BatteryService, &Measurement}) {
    if (*service) {
      (*service)->disconnect(this);
      (*service)->deleteLater();
    }
    *service = nullptr;
  }
}

}  // namespace velmora
