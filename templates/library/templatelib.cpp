// libTemplateLib.so: the creatable classes of the template library.
#include "com/library.h"
#include "htmlcontrol_ui/page_views.h"
#include "instances/instance_classes.h"
#include "instances/server_members.h"
#include "model/model_classes.h"
#include "templatelib/import_objects_form.h"

QV_COM_LIBRARY(&templatelib::object_class, &templatelib::objects_class, &templatelib::property_class,
               &templatelib::properties_class, &templatelib::variable_class, &templatelib::variables_class,
               &templatelib::tvar_instance_class, &templatelib::tvar_instances_class, &templatelib::object_data_class,
               &templatelib::iobject_class, &templatelib::instances_class, &templatelib::iobjects_class,
               &templatelib::server_class)

// The server's import dialog comes with the library.
[[maybe_unused]] static const bool import_dialog_installed = (templatelib::InstallImportObjectsDialog(), true);

// The prompt forms show their pages with the widgets of the HTML controls.
[[maybe_unused]] static const bool page_views_registered = (htmlcontrol::ui::register_page_views(), true);

// The server's members that the instance services define reach its clients late-bound.
[[maybe_unused]] static const bool instance_members_registered = (templatelib::RegisterInstanceServerMembers(), true);
