#include "SupportFiles.h"

#include "AwaitedWork.h"

namespace SupportFiles {
namespace {

AwaitedWork& currentPreparation()
{
    static AwaitedWork work;
    return work;
}

} // namespace

void setPreparation(std::shared_future<void> preparation)
{
    currentPreparation().set(std::move(preparation));
}

void waitUntilPrepared()
{
    currentPreparation().wait();
}

} // namespace SupportFiles
