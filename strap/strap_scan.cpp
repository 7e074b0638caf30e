/*
 * Scans for Bluetooth LE devices and blocks the caller in a local event loop until one advertises
 * the wanted service, the scan ends or fails, or a fallback timer fires. Events keep being
 * processed during the wait.
 */
#include "strap/strap_scan.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QEventLoop>
#include <QTimer>

namespace velmora {

QString FindStrap(bool ecg, int timeoutMs) {
  const QBluetoothUuid wanted =
      ecg ? QBluetoothUuid(QStringLiteral("FB005C80-02E7-F387-1CAD-8ACD2D8DF0C8"))
          : QBluetoothUuid(QBluetoothUuid::ServiceClassUuid::HeartRate);
  QBluetoothDeviceDiscoveryAgent agent;
  agent.setLowEnergyDiscoveryTimeout(timeoutMs);
  QEventLoop loop;
  QString found;
  QObject::connect(&agent, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, &loop,
                   [&](const QBluetoothDeviceInfo& device) {
                     // Keeps the first match, even if further devices are reported before the loop
                     // ends.
                     if (found.isEmpty() && device.serviceUuids().contains(wanted)) {
                       found = device.address().toString();
                       loop.quit();
                     }
                   });
  QObject::connect(&agent, &QBluetoothDeviceDiscoveryAgent::finished, &loop, &QEventLoop::quit);
  QObject::connect(&agent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, &loop,
                   &QEventLoop::quit);
  // A backstop one second after the agent's own limit: 16000 ms for the default 15000.
  QTimer::singleShot(timeoutMs + 1000, &loop, &QEventLoop::quit);
  agent.start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
  // If the start fails at once, its quit comes before exec and has no effect, so entering the loop
  // would wait for the backstop.
  if (agent.isActive()) {
    loop.exec();
  }
  agent.stop();
  return found;
}

}  // namespace velmora
