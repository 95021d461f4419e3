#pragma once
// The product master's data, read from the sandbox's JSON data file and
// dated relative to a given day, answering the rpcs the terminal calls as
// the service would (filtered by the request's region, exchange, series and
// year). Generated headers stay in the .cpp file.
#include <QDate>
#include <QString>

#include <memory>
#include <string>

namespace sandbox {

class PmsDataSet
{
public:
    PmsDataSet();
    ~PmsDataSet();

    bool load(const QString& path, const QDate& today);

    // The serialized reply of the rpc for this request body; false when the
    // data set does not serve the rpc.
    bool answer(const std::string& rpc, const std::string& request, std::string& body) const;

    static std::string generatedSeries(int count);
    static std::string generatedOptions(int count);

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace sandbox
