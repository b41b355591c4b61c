/*
 * Reads one BACnet property on a job thread and puts the answer, or why there is none, into a
 * label as one line of text. read() gives the job two closures: the first opens a session or joins
 * an MS/TP trunk and fills the shared results, the second turns them into text on the job object's
 * thread. The second is queued after the first has returned, so the results need no lock. With a
 * trunk, what the join reported takes precedence over the outcome of the read.
 */
#include "gui/bacnet/live_read.h"

#include <QLabel>
#include <memory>

#include "core/bacnet/client.h"
#include "core/bacnet/value_text.h"
#include "core/editors/bacnet_table_names.h"
#include "gui/bacnet/network_job.h"
#include "gui/bacnet/trunk_link.h"
#include "gui/common/qt_text.h"
#include "core/texts/own_texts.h"

namespace mosaicor::gui {

Live_Read::Live_Read(QLabel* line, QObject* parent) : QObject(parent), line_(line), job_(new Network_Job(this)) {}

bool Live_Read::running() const { return job_->running(); }

void Live_Read::read(const bacnet::Row_Read& target, const QString& what, const std::optional<Mstp_Link_Choice>& trunk) {
  namespace own = texts::own;
  if (job_->running()) return;  // the read before still runs: its answer comes first
  // Both closures hold these by shared pointer, because read() returns while the work still runs.
  auto result = std::make_shared<bacnet::Property_Read>();
  auto serial = std::make_shared<Serial_Outcome>();
  line_->setText(trunk ? qtr(own::kDiscoverJoining).arg(qstr(trunk->port)) : qtr(own::kReadNowReading));
  job_->start(
      [target, result, serial, trunk](const std::atomic<bool>& cancel) {
        // Link and session are declared ahead of the client that is built on one of their ports,
        // so they are destroyed after it.
        std::unique_ptr<platform::Mstp_Serial_Link> link;
        platform::Bacnet_Session session;
        if (trunk) {
          // This outcome shows only when serial_status() has no text for the join; the line then
          // says that no answer came.
          if (!(link = join_trunk(*trunk, cancel, *serial))) return void(result->outcome = bacnet::Outcome::Cancelled);
        } else if (const auto failed = session.open(window_session())) {
          result->outcome = bacnet::Outcome::Send_Failed;
          result->message = failed->port;
          return;
        }
        bacnet::Datagram_Port* over = link ? &link->port() : nullptr;
        bacnet::Client client(over ? *over : session.link(), client_options_over(over));
        client.set_cancel_flag(&cancel);
        *result = client.read_property(target.to, target.ref);
      },
      [this, result, serial, trunk, what] {
        if (const QString said = trunk ? serial_status(*serial, *trunk) : QString(); !said.isEmpty())
          return line_->setText(said);
        const bacnet::Property_Read& r = *result;
        QString text;
        switch (r.outcome) {
          case bacnet::Outcome::Ack: {
            QStringList values;
            for (const bacnet::Value& v : r.values) values << qstr(bacnet::value_text(v));
            // The type comes from the first value and stands for the whole list; an empty list
            // gives an empty type.
            const QString type = r.values.empty() ? QString() : qstr(std::string(bacnet::data_type_name(r.values[0].tag)));
            text = qtr(own::kReadNowValue).arg(what, values.join(QStringLiteral(", ")), type);
            break;
          }
          case bacnet::Outcome::Error:
            text = qtr(own::kReadNowError)
                       .arg(what, qstr(bacnet::error_class_text(r.error.error_class)),
                            qstr(bacnet::error_code_text(r.error.error_code)));
            break;
          case bacnet::Outcome::No_Answer:
          case bacnet::Outcome::Cancelled:
            text = qtr(own::kReadNowNoAnswer).arg(what);
            break;
          case bacnet::Outcome::Send_Failed:
            text = qtr(own::kBacnetPortFailed).arg(qstr(r.message));
            break;
          default:
            text = qtr(own::kReadNowRefused)
                       .arg(what, qstr(bacnet::outcome_text(r.outcome, r.error, r.reason) +
                                       (r.message.empty() ? "" : ": " + r.message)));
            break;
        }
        line_->setText(text);
      });
}

}  // namespace mosaicor::gui
