#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <QDialog>

class QLabel;

namespace kavelto::ui {

// Memory of the machine in bytes.
struct TMemoryStatus {
    std::uint64_t Total = 0;
    std::uint64_t Free = 0; // what programs can still have without swapping
};

// The running system's memory; zeros where the system does not tell.
TMemoryStatus ReadMemoryStatus();

// The program's version, "major.minor.patch".
const char* ProgramVersion();

// Texts of the version box.
std::string VersionLine(std::string_view version);
std::string SystemLine(std::string_view name, std::string_view build, std::string_view servicePack);
std::string TotalMemoryLine(std::uint64_t bytes);
std::string FreeMemoryLine(std::uint64_t bytes);

// The version box: program name, version, icon, the operating system and the memory.
class TAboutBox : public QDialog {
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

    // Fills the lines from the given system facts (the constructor uses the running system).
    void SetSystem(const QString& name, const QString& build, const TMemoryStatus& memory);

    QLabel* ProductName() const { return productName_; }
    QLabel* Version() const { return version_; }
    QLabel* SystemText() const { return system_; }
    QLabel* TotalMemory() const { return totalMemory_; }
    QLabel* FreeMemory() const { return freeMemory_; }

private:
    QLabel* productName_;
    QLabel* version_;
    QLabel* system_;
    QLabel* totalMemory_;
    QLabel* freeMemory_;
};

} // namespace kavelto::ui
