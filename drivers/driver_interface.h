/* The driver libraries' plain C interface ("ecgrec_v2.so", "pulsor.so"): the
 * entry points every driver exports, the structures its pointers lead to, and
 * the channel masks the program starts them with. The drivers, the device
 * layer and the driver tests all include this one header. */
#ifndef VELMORA_DRIVERS_DRIVER_INTERFACE_H
#define VELMORA_DRIVERS_DRIVER_INTERFACE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Channel slots of a device and of a data frame. */
#define VELMORA_DRIVER_CHANNELS 32
/* Bytes of a device (DEVINFO) or channel (CHANINFO) description. */
#define VELMORA_DESCRIPTION_SIZE 32

/* The ECG recorder's rate: frames per second of its stream, records per second of
 * "device.emu" and samples per second of "ECG.bfd". */
#define VELMORA_ECG_SAMPLE_RATE 500

/* Channel masks for Start: bit n enables channel n. */
#define VELMORA_CHANNEL_ECG 0x1u         /* recorder channel 0, the ECG (uV) */
#define VELMORA_CHANNEL_TEMPERATURE 0x2u /* recorder channel 1, degrees C */
#define VELMORA_RECORDER_CHANNELS (VELMORA_CHANNEL_ECG | VELMORA_CHANNEL_TEMPERATURE)
#define VELMORA_CHANNEL_RR 0x1u /* pulse sensor channel 0, the RR interval (ms) */
#define VELMORA_PULSE_CHANNELS VELMORA_CHANNEL_RR

/* Entry points, in the order a client calls them. Results are 1 or a pointer
 * on success, 0 or null on failure (the driver logs the reason). */
typedef void* (*TDLLOpen)(const char* serial); /* null serial: the first device */
typedef int32_t (*TDLLClose)(void* handle);
typedef void* (*TDLLQueryDevice)(void* handle);                    /* -> TDeviceInfo */
typedef void* (*TDLLQueryChannel)(void* handle, uint32_t channel); /* -> 32 bytes */
typedef int32_t (*TDLLStart)(void* handle, uint32_t mask);
typedef int32_t (*TDLLStop)(void* handle);
typedef void* (*TDLLRead)(void* handle); /* -> the next frame, or null */

/* The device description (DEVINFO) as decoded from the device. */
typedef struct TDeviceInfo {
  char TypeName[8];  /* NUL-terminated: "ECGREC2", "PULSOR" */
  uint16_t Firmware; /* high byte major, low byte minor */
  uint16_t Day;
  uint16_t Month;
  uint16_t Year;
  uint32_t ChannelCount;
  uint8_t Reserved[12]; /* not interpreted */
} TDeviceInfo;

/* The ECG recorder's data frame: one float per channel (the ECG in uV, every
 * other enabled channel a temperature; channels not enabled hold 0xFF bytes)
 * and the sample counter, which counts lost samples too. */
typedef struct TDataFrame {
  float Values[VELMORA_DRIVER_CHANNELS];
  uint32_t Cycles;
} TDataFrame;
typedef TDataFrame* PDataFrame;

/* The pulse sensor's data frame: the 16-bit values as received (channel 0 is
 * the RR interval in ms, 0 when no new beat came) and the sample counter. */
typedef struct TPulseFrame {
  uint16_t Values[VELMORA_DRIVER_CHANNELS];
  uint32_t Cycles;
} TPulseFrame;

#ifdef __cplusplus
} /* extern "C" */
#define VELMORA_STATIC_ASSERT static_assert
#else
#define VELMORA_STATIC_ASSERT _Static_assert
#endif

/* The layouts are the drivers' binary interface: fixed whatever the compiler. */
VELMORA_STATIC_ASSERT(sizeof(TDeviceInfo) == VELMORA_DESCRIPTION_SIZE, "DEVINFO is 32 bytes");
VELMORA_STATIC_ASSERT(offsetof(TDeviceInfo, Firmware) == 8, "DEVINFO firmware at 8");
VELMORA_STATIC_ASSERT(offsetof(TDeviceInfo, Day) == 10, "DEVINFO date at 10");
VELMORA_STATIC_ASSERT(offsetof(TDeviceInfo, Year) == 14, "DEVINFO year at 14");
VELMORA_STATIC_ASSERT(offsetof(TDeviceInfo, ChannelCount) == 16, "DEVINFO channels at 16");
VELMORA_STATIC_ASSERT(sizeof(float) == 4, "IEEE-754 single floats");
VELMORA_STATIC_ASSERT(sizeof(TDataFrame) == 132, "the recorder's frame is 132 bytes");
VELMORA_STATIC_ASSERT(offsetof(TDataFrame, Cycles) == 128, "recorder counter at 128");
VELMORA_STATIC_ASSERT(sizeof(TPulseFrame) == 68, "the pulse sensor's frame is 68 bytes");
VELMORA_STATIC_ASSERT(offsetof(TPulseFrame, Cycles) == 64, "pulse counter at 64");

#undef VELMORA_STATIC_ASSERT

#endif /* VELMORA_DRIVERS_DRIVER_INTERFACE_H */
