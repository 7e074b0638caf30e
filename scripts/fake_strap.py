#!/usr/bin/python3
"""A fake Bluetooth strap on a fake BlueZ, for the tests and for trying Velmora by hand.

Runs python3-dbusmock's bluez5 template on the system bus named by DBUS_SYSTEM_BUS_ADDRESS
(a private bus), adds an adapter hci0 and one device with the GATT objects of a strap:
the heart-rate service (measurement with notifications, body sensor location), the
battery service, and with --ecg the raw-ECG measurement-data service (control point with
indications, data with notifications). Every notifying characteristic has its 0x2902
descriptor; Device1.Connect sets Connected and ServicesResolved.

Then it plays a script, one JSON object per line:
  {"wait": S}                 sleep S seconds
  {"subscribed": "hr"|"ecg"}  wait until the heart-rate (or ECG data) notifications are on
  {"hr": "HEX"}               a heart-rate notification
  {"ecg": "HEX"}              an ECG data notification
  {"battery": N}              the battery level changes
  {"drop": true}              the link drops (Connected and ServicesResolved false)
  {"repeat": "HEX", "every": S}  the notification forever, every S seconds (the script's end)
The control point answers the start command with status --ecg-status (0 success).
Prints "ready" when the strap can be connected.
"""

import argparse
import json
import os
import signal
import subprocess
import sys
import time

import dbus
import dbusmock

BLUEZ = 'org.bluez'
MOCK = 'org.freedesktop.DBus.Mock'
GATT_SERVICE = 'org.bluez.GattService1'
GATT_CHAR = 'org.bluez.GattCharacteristic1'
GATT_DESC = 'org.bluez.GattDescriptor1'
DEVICE = 'org.bluez.Device1'
HR_SERVICE = '0000180d-0000-1000-8000-00805f9b34fb'
HR_MEASUREMENT = '00002a37-0000-1000-8000-00805f9b34fb'
BODY_LOCATION = '00002a38-0000-1000-8000-00805f9b34fb'
BATTERY_SERVICE = '0000180f-0000-1000-8000-00805f9b34fb'
BATTERY_LEVEL = '00002a19-0000-1000-8000-00805f9b34fb'
CCCD = '00002902-0000-1000-8000-00805f9b34fb'
ECG_SERVICE = 'fb005c80-02e7-f387-1cad-8acd2d8df0c8'
ECG_CONTROL = 'fb005c81-02e7-f387-1cad-8acd2d8df0c8'
ECG_DATA = 'fb005c82-02e7-f387-1cad-8acd2d8df0c8'


def ay(values):
    return dbus.Array([dbus.Byte(v) for v in values], signature='y')


class FakeStrap:
    def __init__(self, address, ecg, ecg_status):
        self.bus = dbus.SystemBus()
        self.mock = dbus.Interface(self.bus.get_object(BLUEZ, '/'), 'org.bluez.Mock')
        self.mock.AddAdapter('hci0', 'velmora-test')
        self.device = self.mock.AddDevice('hci0', address, 'Fake Strap')
        self.handle = 0x10
        dev = self.object(self.device)
        dev.AddMethod(DEVICE, 'Connect', '', '',
                      "self.UpdateProperties('org.bluez.Device1', {"
                      "'Connected': dbus.Boolean(True), 'ServicesResolved': dbus.Boolean(True)})")
        dev.AddMethod(DEVICE, 'Disconnect', '', '',
                      "self.UpdateProperties('org.bluez.Device1', {"
                      "'Connected': dbus.Boolean(False), 'ServicesResolved': dbus.Boolean(False)})")
        uuids = [HR_SERVICE, BATTERY_SERVICE] + ([ECG_SERVICE] if ecg else [])
        dev.UpdateProperties(DEVICE, {'UUIDs': dbus.Array(uuids, signature='s'),
                                      'RSSI': dbus.Int16(-50)})

        hr = self.service('service0010', HR_SERVICE)
        self.hr = self.characteristic(hr, 'char0011', HR_MEASUREMENT, ['notify'], [0, 0])
        self.characteristic(hr, 'char0014', BODY_LOCATION, ['read'], [1])
        battery = self.service('service0020', BATTERY_SERVICE)
        self.battery = self.characteristic(battery, 'char0021', BATTERY_LEVEL,
                                           ['read', 'notify'], [90])
        self.control = self.data = None
        if ecg:
            ecg_service = self.service('service0030', ECG_SERVICE)
            self.control = self.characteristic(ecg_service, 'char0031', ECG_CONTROL,
                                               ['read', 'write', 'indicate'], [0x0F, 0x01, 0x00])
            # The answer to a start (02 ...) or stop (03 ...) comes as an indication.
            self.object(self.control).AddMethod(
                GATT_CHAR, 'WriteValue', 'aya{sv}', '',
                "self.EmitSignal('org.freedesktop.DBus.Properties', 'PropertiesChanged', "
                "'sa{sv}as', ['org.bluez.GattCharacteristic1', {'Value': dbus.Array("
                "[dbus.Byte(0xF0), dbus.Byte(args[0][0]), dbus.Byte(0), dbus.Byte(%d if "
                "args[0][0] == 2 else 0), dbus.Byte(0)], signature='y')}, []])" % ecg_status)
            self.data = self.characteristic(ecg_service, 'char0034', ECG_DATA, ['notify'], [0])

    def object(self, path):
        return dbus.Interface(self.bus.get_object(BLUEZ, path), MOCK)

    def service(self, name, uuid):
        path = self.device + '/' + name
        self.object(self.device).AddObject(path, GATT_SERVICE, {
            'UUID': uuid, 'Primary': dbus.Boolean(True),
            'Device': dbus.ObjectPath(self.device),
            'Includes': dbus.Array([], signature='o'),
            'Handle': dbus.UInt16(self.next_handle())}, [])
        return path

    def characteristic(self, service, name, uuid, flags, value):
        path = service + '/' + name
        self.object(service).AddObject(path, GATT_CHAR, {
            'UUID': uuid, 'Service': dbus.ObjectPath(service), 'Value': ay(value),
            'Notifying': dbus.Boolean(False), 'Flags': dbus.Array(flags, signature='s'),
            'Handle': dbus.UInt16(self.next_handle())}, [
                ('ReadValue', 'a{sv}', 'ay', "ret = self.Get('org.bluez.GattCharacteristic1', 'Value')"),
                ('WriteValue', 'aya{sv}', '', ''),
                ('StartNotify', '', '',
                 "self.UpdateProperties('org.bluez.GattCharacteristic1', {'Notifying': dbus.Boolean(True)})"),
                ('StopNotify', '', '',
                 "self.UpdateProperties('org.bluez.GattCharacteristic1', {'Notifying': dbus.Boolean(False)})"),
            ])
        if 'notify' in flags or 'indicate' in flags:
            self.object(path).AddObject(path + '/desc' + name[4:], GATT_DESC, {
                'UUID': CCCD, 'Characteristic': dbus.ObjectPath(path), 'Value': ay([0, 0]),
                'Flags': dbus.Array(['read', 'write'], signature='s'),
                'Handle': dbus.UInt16(self.next_handle())}, [
                    ('ReadValue', 'a{sv}', 'ay', "ret = dbus.Array([dbus.Byte(0), dbus.Byte(0)], signature='y')"),
                    ('WriteValue', 'aya{sv}', '', ''),
                ])
        return path

    def next_handle(self):
        self.handle += 1
        return self.handle

    def prop(self, path, iface, name):
        return self.bus.get_object(BLUEZ, path).Get(iface, name,
                                                    dbus_interface='org.freedesktop.DBus.Properties')

    def notify(self, path, hexbytes):
        self.object(path).UpdateProperties(GATT_CHAR, {'Value': ay(bytes.fromhex(hexbytes))})

    def wait_subscribed(self, path):
        while not (self.prop(self.device, DEVICE, 'ServicesResolved') and
                   self.prop(path, GATT_CHAR, 'Notifying')):
            time.sleep(0.02)

    def drop(self):
        for path in (self.hr, self.data):
            if path:
                self.object(path).UpdateProperties(GATT_CHAR, {'Notifying': dbus.Boolean(False)})
        self.object(self.device).UpdateProperties(DEVICE, {
            'Connected': dbus.Boolean(False), 'ServicesResolved': dbus.Boolean(False)})

    def play(self, lines):
        for line in lines:
            line = line.strip()
            if not line or line.startswith('#'):
                continue
            step = json.loads(line)
            if 'wait' in step:
                time.sleep(step['wait'])
            elif 'subscribed' in step:
                self.wait_subscribed(self.hr if step['subscribed'] == 'hr' else self.data)
            elif 'hr' in step:
                self.notify(self.hr, step['hr'])
            elif 'ecg' in step:
                self.notify(self.data, step['ecg'])
            elif 'battery' in step:
                self.object(self.battery).UpdateProperties(GATT_CHAR, {'Value': ay([step['battery']])})
            elif 'drop' in step:
                self.drop()
            elif 'repeat' in step:
                while True:
                    if self.prop(self.hr, GATT_CHAR, 'Notifying'):
                        self.notify(self.hr, step['repeat'])
                    time.sleep(step['every'])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--address', default='AA:BB:CC:DD:EE:FF')
    parser.add_argument('--ecg', action='store_true', help='offer the raw-ECG service')
    parser.add_argument('--ecg-status', type=int, default=0)
    parser.add_argument('script', nargs='?', help='the script of frames (default: none)')
    args = parser.parse_args()
    if 'DBUS_SYSTEM_BUS_ADDRESS' not in os.environ:
        sys.exit('fake_strap.py: DBUS_SYSTEM_BUS_ADDRESS must name a private bus')
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    server = dbusmock.DBusTestCase.spawn_server_template('bluez5', {}, subprocess.DEVNULL,
                                                         system_bus=True)[0]
    try:
        strap = FakeStrap(args.address, args.ecg, args.ecg_status)
        print('ready', flush=True)
        if args.script:
            with open(args.script, encoding='utf-8') as script:
                strap.play(script.readlines())
        while True:
            time.sleep(3600)
    except (KeyboardInterrupt, SystemExit):
        pass
    finally:
        server.terminate()
        server.wait()


if __name__ == '__main__':
    main()
