/*
 * Turns one table of a database into a source of recipients for the import page. The function that
 * starter returns opens the connection flow; once a table is chosen, a TableReader wraps it and
 * the page receives a road whose callbacks share that one reader. The reading callbacks hand the
 * reader to recipientsimport, which does the writing. The campaign is only held weakly between
 * steps and is locked again at each one, so a waiting road does not keep it alive.
 */
#include "RecipientsDatabaseRoad.h"

#include "campaignmanager/CampaignManager.h"
#include "core/FailureReason.h"
#include "core/Strings.h"
#include "import/DatabaseImport.h"
#include "import/ListContactsImport.h"

namespace recipientsdatabase {
namespace {

// One table of an open connection as a source of rows; the table is opened on the
// worker that first reads it.
class TableReader : public listimport::Reader
{
public:
    TableReader(std::shared_ptr<DatabaseConnection> connection, QString name, int existingFields)
        : m_connection(std::move(connection))
        , m_name(std::move(name))
        , m_existingFields(existingFields)
    {
    }
    bool checkSource(Error* error) override { return open(error); }
    QMap<int, QString> columns() override
    {
        // Keys are positions counted from 0: a table with the columns Name and City gives 0 for
        // Name and 1 for City. A table that cannot be opened gives an empty map, and the cause is
        // dropped because this call has no error to fill.
        QMap<int, QString> columns;
        if (!open(nullptr))
            return columns;
        const QStringList names = m_table->columns();
        for (int position = 0; position < names.size(); ++position)
            columns.insert(position, names.at(position));
        return columns;
    }
    bool importNew(ImportTarget& target, Error* error) override
    {
        if (!open(error))
            return false;
        // This path tells the import how many fields the campaign already has; importSelected does
        // not, since its selection says where each column goes.
        DatabaseImport import(*m_table);
        import.setExistingFieldCount(m_existingFields);
        m_counts = {};
        return import.importRows(target, &m_counts, error);
    }
    bool importSelected(ImportTarget& target, const ColumnSelection& selection, Error* error) override
    {
        if (!open(error))
            return false;
        DatabaseImport import(*m_table);
        // Cleared first, so that lastCounts never adds this read to an earlier one.
        m_counts = {};
        return import.importRows(target, selection, &m_counts, error);
    }
    addressrows::Counts lastCounts() const override { return m_counts; }

private:
    bool open(Error* error)
    {
        // Opened once, then reused by the later calls. A failed opening leaves the pointer null,
        // so the next call tries again.
        if (!m_table)
            m_table = m_connection->table(m_name, error);
        return bool(m_table);
    }

    // Declared before the table: members are destroyed in reverse order, so the table goes before
    // this reader lets go of its connection.
    std::shared_ptr<DatabaseConnection> m_connection;
    QString m_name;
    int m_existingFields = 0;
    std::unique_ptr<DatabaseTable> m_table;
    addressrows::Counts m_counts;
};

} // namespace

ImportRecipientsViewController::DatabaseStarter starter(Navigator& navigator, std::weak_ptr<CampaignManager> campaign,
                                                        Request request)
{
    // Captured as a plain pointer, so the navigator must outlive the starter and the roads it
    // makes.
    Navigator* nav = &navigator;
    return [nav, campaign, request](std::function<void(ImportRecipientsViewController::Road)> start,
                                    std::function<void()> cancelled) {
        DatabaseImportRequest flow;
        flow.rememberedConnections = request.rememberedConnections;
        flow.connector = request.connector;
        flow.didCancel = cancelled;
        flow.didChooseTable = [nav, campaign, flow, start](const std::shared_ptr<DatabaseConnection>& connection,
                                                           const QString& name, const ImportDBParameters& parameters) {
            // With the campaign gone, no road is started.
            const auto held = campaign.lock();
            if (!held)
                return;
            auto reader = std::make_shared<TableReader>(connection, name, int(held->recipientFields().size()));
            ImportRecipientsViewController::Road road;
            // The campaign may close between the choice of the table and this call. The outcome is
            // then a default one: not ok, with no error and no records.
            road.readNew = [campaign, reader] {
                const auto open = campaign.lock();
                return open ? recipientsimport::readNew(*open, *reader) : recipientsimport::Outcome{};
            };
            road.columns = [reader] { return reader->columns(); };
            road.readMapped = [campaign, reader](const recipientsimport::ColumnFields& mapping) {
                const auto open = campaign.lock();
                return open ? recipientsimport::readMapped(*open, *reader, mapping) : recipientsimport::Outcome{};
            };
            // A failed read: the connection popin again, filled as the user typed it.
            road.failed = [nav, flow, parameters](const Error& error) {
                databaseimportflow::showFailure(*nav, flow,
                                                Strings::text(QStringLiteral("UcImportDB_ImportFailed")) +
                                                    QLatin1Char(' ') + FailureReason::text(error),
                                                parameters);
            };
            if (start)
                start(std::move(road));
        };
        databaseimportflow::start(*nav, flow);
    };
}

} // namespace recipientsdatabase
