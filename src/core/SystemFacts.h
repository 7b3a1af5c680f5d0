#pragma once

#include <QString>

// Facts about the machine, read from the kernel's device tree (sysfs).
namespace SystemFacts {

// True when the block device that holds `path` is a solid-state disk: its disk (the
// parent of a partition) reports queue/rotational "0". False when it spins, when the
// file lies on no block device (overlay, network and memory file systems) or when
// the tree cannot be read; the reasons go to the system log. `sysRoot` is "/sys"
// except in tests.
bool isSolidStateDisk(const QString& path, const QString& sysRoot = QStringLiteral("/sys"));
// The same for a device number (major, minor).
bool isSolidStateDevice(unsigned major, unsigned minor, const QString& sysRoot = QStringLiteral("/sys"));

// memoryBytes / 4,000,000,000 + processors / 2, each truncated; negatives count 0.
qint64 rateOfProcess(qint64 memoryBytes, qint64 processors);
// The machine's physical memory in bytes and its configured processors.
qint64 physicalMemory();
qint64 processorCount();

} // namespace SystemFacts
