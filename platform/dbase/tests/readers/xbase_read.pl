#!/usr/bin/perl
# Prints a data file and the tags of its index as Debian's libdbd-xbase-perl reads them: one line
# per column ("NAME C 12 0"), a line "--", one line per record (the deletion flag and each value,
# joined by "|"); then for each tag named after the index file a line "TAG <name>" and one line
# per entry in the order the index walk gives: the key and the record number, joined by "|".
# Character keys lose their trailing blanks; other keys print as hexadecimal bytes.
# Usage: xbase_read.pl <data file> [<index file> <tag>...]
use strict;
use warnings;
use XBase;
use XBase::Index;

my ($data_path, $index_path, @tags) = @ARGV;
my $table = XBase->new($data_path) or die XBase->errstr;
my @names = $table->field_names;
my @types = $table->field_types;
my @lengths = $table->field_lengths;
my @decimals = $table->field_decimals;
for my $i (0 .. $#names) {
    print "$names[$i] $types[$i] $lengths[$i] ", ($decimals[$i] || 0), "\n";
}
print "--\n";
for my $n (0 .. $table->last_record) {
    my @record = $table->get_record($n);
    print join('|', map { defined $_ ? $_ : 'blank' } @record), "\n";
}
for my $tag (@tags) {
    my $index = XBase::Index->new($index_path, 'tag' => $tag) or die XBase::Index->errstr;
    my $character = ($index->{'active'}{'key_type'} || 'C') eq 'C';
    print "TAG $tag\n";
    $index->prepare_select or die $index->errstr;
    while (my ($key, $record) = $index->fetch) {
        if ($character) { $key =~ s/ +$//; } else { $key = unpack('H*', $key); }
        print "$key|$record\n";
    }
}
