/*
 * Builds the version dialog and the texts it shows. ReadMemoryStatus reads total and available
 * memory from /proc/meminfo and falls back to sysinfo; small string helpers turn the version, the
 * system name and the byte counts into label lines. The constructor creates the five labels, lays
 * them out under the icon and ends by calling SetSystem with the running system's facts. SetSystem
 * can be called again later to refill the same labels from other facts.
 */
#include "ui/app/AboutUnit.h"

#include <sys/sysinfo.h>

#include <fstream>
#include <sstream>

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

#include "core/common/NumberFormat.h"
#include "ui/app/AppSetup.h"

#ifndef KAVELTO_VERSION
#define KAVELTO_VERSION "0.0.0"
#endif

namespace kavelto::ui {
namespace {

constexpr std::uint64_t kKiB = 1024;
constexpr std::uint64_t kMiB = 1024 * 1024;

} // namespace

const char* ProgramVersion() {
    return KAVELTO_VERSION;
}

TMemoryStatus ReadMemoryStatus() {
    TMemoryStatus status;
    // MemAvailable counts the caches the kernel gives back on demand, which is what a user
    // asking "how much is free" means; free RAM alone is near zero on a busy machine.
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        std::istringstream in(line);
        std::string key;
        std::uint64_t kib = 0;
        // A line whose second field is not a number is skipped. An unreadable file yields no
        // lines, so both values stay zero.
        if (!(in >> key >> kib)) {
            continue;
        }
        if (key == "MemTotal:") {
            // /proc/meminfo counts in kibibytes: "MemTotal: 16384 kB" becomes 16384 * 1024 =
            // 16777216 bytes.
            status.Total = kib * kKiB;
        } else if (key == "MemAvailable:") {
            status.Free = kib * kKiB;
        }
    }
    // A zero total means the file was unreadable or had no MemTotal line, so sysinfo supplies both
    // figures. If sysinfo fails as well, both stay zero.
    if (status.Total == 0) {
        struct sysinfo info {};
        if (::sysinfo(&info) == 0) {
            // sysinfo counts in units of mem_unit bytes; widening to 64 bits before multiplying
            // keeps large totals from overflowing where unsigned long is 32 bits.
            status.Total = std::uint64_t(info.totalram) * info.mem_unit;
            status.Free = std::uint64_t(info.freeram) * info.mem_unit;
        }
    }
    return status;
}

std::string VersionLine(std::string_view version) {
    // The pointer size tells which build is running: 8 bytes means the 64-bit one.
    const char* bits = sizeof(void*) == 8 ? "64bit" : "32bit";
    return std::string(version) + " （" + bits + "版）";
}

std::string SystemLine(std::string_view name, std::string_view build, std::string_view servicePack) {
    return "OS : " + std::string(name) + " (Build:" + std::string(build) +
           std::string(servicePack) + ")";
}

std::string TotalMemoryLine(std::uint64_t bytes) {
    return "全メモリー容量　 : " + FormatNumber("%6.1n MB", double(bytes) / double(kMiB));
}

std::string FreeMemoryLine(std::uint64_t bytes) {
    std::string amount;
    // The unit follows the size so that small amounts keep their digits: 524288 bytes is below
    // kMiB and shows as 512.0 KB, and 512 bytes shows in Byte.
    if (bytes >= kMiB) {
        amount = FormatNumber("%6.1n MB", double(bytes) / double(kMiB));
    } else if (bytes >= kKiB) {
        amount = FormatNumber("%6.1n KB", double(bytes) / double(kKiB));
    } else {
        amount = FormatNumber("%6.1n Byte", double(bytes));
    }
    return "空きメモリー容量 : " + amount;
}

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent), productName_(new QLabel(this)), version_(new QLabel(this)), system_(new QLabel(this)),
      totalMemory_(new QLabel(this)), freeMemory_(new QLabel(this)) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("バージョン情報"));

    auto* icon = new QLabel(this);
    icon->setPixmap(AppIcon().pixmap(64, 64));
    productName_->setText(QString::fromLatin1(kAppTitle));
    QFont big = productName_->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    productName_->setFont(big);
    version_->setText(QString::fromStdString(VersionLine(ProgramVersion())));

    // The two memory labels line up by their spaces in a fixed-pitch font.
    const QFont fixed(QStringLiteral("ＭＳ ゴシック"));
    // Only the system and memory lines get the fixed-pitch font and can be selected with the
    // mouse; the title and version keep the dialog font.
    for (QLabel* label : {system_, totalMemory_, freeMemory_}) {
        label->setFont(fixed);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->setCenterButtons(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* head = new QGridLayout;
    // The icon spans both header rows. Column 1 takes all spare width, so the name and version
    // stay next to the icon.
    head->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    head->addWidget(productName_, 0, 1);
    head->addWidget(version_, 1, 1);
    head->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addSpacing(12);
    layout->addWidget(system_);
    layout->addWidget(totalMemory_);
    layout->addWidget(freeMemory_);
    layout->addSpacing(12);
    layout->addWidget(buttons);

    SetSystem(QSysInfo::prettyProductName(), QSysInfo::kernelVersion(), ReadMemoryStatus());
}

void TAboutBox::SetSystem(const QString& name, const QString& build, const TMemoryStatus& memory) {
    // No service pack is passed, so the line closes right after the build: "OS : NAME
    // (Build:BUILD)".
    system_->setText(QString::fromStdString(SystemLine(name.toStdString(), build.toStdString(), "")));
    totalMemory_->setText(QString::fromStdString(TotalMemoryLine(memory.Total)));
    freeMemory_->setText(QString::fromStdString(FreeMemoryLine(memory.Free)));
}

} // namespace kavelto::ui
