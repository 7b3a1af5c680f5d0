#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class MainMetadata;
class MainRepository;

// What the account remembers of addresses changed by hand: whether a change is kept as
// a correction for later imports, and whether an excluded contact whose address was
// corrected goes back into its list (each asked until the user says not to ask again),
// and where the corrections go.
class AddressCorrectionMemory
{
public:
    using Recorder = std::function<void(const QString& email, const QString& correction)>;

    AddressCorrectionMemory(std::shared_ptr<MainMetadata> metadata, Recorder record);
    // Corrections stored in the account's table of corrections.
    static std::shared_ptr<AddressCorrectionMemory> inRepository(std::shared_ptr<MainMetadata> metadata,
                                                                 std::shared_ptr<MainRepository> repository);

    // The remembered answers; none while the user is still to be asked.
    std::optional<bool> addCorrectionOnChanged() const;
    std::optional<bool> includeOnChanged() const;
    // Keeps the answers (the second only when it was asked) so that they are not asked again.
    void remember(bool addCorrection, std::optional<bool> include);
    void record(const QString& email, const QString& correction) const;
    // The automatic correction is offered by itself no more (the user may still ask).
    void stopOfferingCorrection();

private:
    std::shared_ptr<MainMetadata> m_metadata;
    Recorder m_record;
};
