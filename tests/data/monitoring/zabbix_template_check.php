<?php
// Checks a template file as Zabbix's configuration import does before it touches the
// database, with the frontend's own classes (Debian's zabbix-frontend-php):
//   php zabbix_template_check.php /usr/share/zabbix TEMPLATE.yaml
// The YAML reader, the strict schema validator of the file's version, the converters and the
// data adapter the import runs, then the checks the API makes of what the file holds: every
// item key parses, every trigger expression parses and validates and names an item of the
// file's own templates. Prints what it accepted; exit 1 with Zabbix's message if refused.
[$script, $root, $file] = $argv + [null, null, null];
if ($root === null || $file === null) {
	fwrite(STDERR, "usage: php $script ZABBIX_FRONTEND_DIR TEMPLATE.yaml\n");
	exit(2);
}
$file = realpath($file) ?: $file;
chdir($root);

// What the frontend's bootstrap loads for these classes: translations, constants, helpers,
// Symfony's YAML parser and the class autoloader over include/classes.
require_once 'include/gettextwrapper.inc.php';
require_once 'include/defines.inc.php';
require_once 'include/func.inc.php';
require_once 'vendor/autoload.php';
require_once 'include/classes/core/CAutoloader.php';
$folders = ['include/classes'];
$tree = new RecursiveIteratorIterator(new RecursiveDirectoryIterator('include/classes', FilesystemIterator::SKIP_DOTS),
	RecursiveIteratorIterator::SELF_FIRST);
foreach ($tree as $entry) {
	if ($entry->isDir()) {
		$folders[] = $entry->getPathname();
	}
}
$loader = new CAutoloader();
$loader->addNamespace('', $folders);
$loader->register();

function refuse(string $message): void {
	fwrite(STDERR, $message."\n");
	exit(1);
}

try {
	$source = @file_get_contents($file);
	if ($source === false) {
		refuse("cannot read $file");
	}
	$format = CImportReaderFactory::YAML;
	$data = CImportReaderFactory::getReader($format)->read($source);
	$factory = new CImportValidatorFactory($format);
	$data = (new CXmlValidator($factory, $format))->setStrict(true)->validate($data, '/');
	if ($data['zabbix_export']['version'] !== ZABBIX_EXPORT_VERSION) {
		refuse('version '.$data['zabbix_export']['version'].' is not this Zabbix\'s '.ZABBIX_EXPORT_VERSION);
	}
	$schema = $factory->getObject(ZABBIX_EXPORT_VERSION)->getSchema();
	$data = (new CConstantImportConverter($schema))->convert($data);
	$data = (new CDefaultImportConverter($schema))->convert($data);
	$data = (new CImportDataNormalizer($schema))->normalize($data);
	$adapter = new CImportDataAdapter();
	$adapter->load($data);

	$keys = [];
	$key_parser = new CItemKey();
	foreach ($adapter->getItems() as $host => $items) {
		foreach ($items as $item) {
			if ($key_parser->parse($item['key_']) != CParser::PARSE_SUCCESS) {
				refuse("item key \"{$item['key_']}\" of $host: ".$key_parser->getError());
			}
			$keys[$host][$item['key_']] = true;
		}
	}

	$parser = new CExpressionParser(['usermacros' => true]);
	$validator = new CExpressionValidator();
	$triggers = 0;
	foreach ($adapter->getTriggers() as $trigger) {
		$expression = $trigger['expression'];
		if ($parser->parse($expression) != CParser::PARSE_SUCCESS) {
			refuse("trigger \"$expression\": ".$parser->getError());
		}
		if (!$validator->validate($parser->getResult()->getTokens())) {
			refuse("trigger \"$expression\": ".$validator->getError());
		}
		foreach ($parser->getResult()->getTokensOfTypes([CExpressionParserResult::TOKEN_TYPE_HIST_FUNCTION]) as $function) {
			$query = $function['data']['parameters'][0]['data'];
			if (!isset($keys[$query['host']][$query['item']])) {
				refuse("trigger \"$expression\": no item {$query['item']} on {$query['host']} in the file");
			}
		}
		++$triggers;
	}

	$templates = array_column($adapter->getTemplates(), 'host');
	$items = array_sum(array_map('count', $keys));
	echo 'accepted: Zabbix '.ZABBIX_EXPORT_VERSION.', templates '.implode(', ', $templates).", $items items, $triggers triggers\n";
}
catch (Throwable $error) {
	refuse($error->getMessage());
}
