#pragma once

#include <string>

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;
};

// What the game may ask of the device it runs on.
class Device {
public:
  virtual ~Device() = default;
  virtual std::string Model() const = 0;
  virtual std::string OperatingSystem() const = 0;
  virtual std::string AppVersion() const = 0;
  virtual std::string PackageId() const = 0;
  // BCP-47 style language of the system, e.g. "en-US".
  virtual std::string SystemLanguage() const = 0;
  virtual std::string DeviceId() const = 0;
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  virtual Rect SafeArea() const = 0;
};

// The device of a headless run: plain values that the program or a test sets.
class HeadlessDevice : public Device {
public:
  std::string model = "Headless";
  std::string operatingSystem = "Linux";
  std::string appVersion = "1.0.0";
  std::string packageId = "com.fenkaria.app";
  std::string systemLanguage = "en-US";
  std::string deviceId = "headless-device";
  int screenWidth = 1080;
  int screenHeight = 1920;
  Rect safeArea{0, 0, 1080, 1920};

  std::string Model() const override { return model; }
  std::string OperatingSystem() const override { return operatingSystem; }
  std::string AppVersion() const override { return appVersion; }
  std::string PackageId() const override { return packageId; }
  std::string SystemLanguage() const override { return systemLanguage; }
  std::string DeviceId() const override { return deviceId; }
  int ScreenWidth() const override { return screenWidth; }
  int ScreenHeight() const override { return screenHeight; }
  Rect SafeArea() const override { return safeArea; }
};

} // namespace engine
